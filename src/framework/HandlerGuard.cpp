#include "framework/HandlerGuard.h"

#include "errors/Errors.h"
#include "framework/Messages.h"

#include <QString>
#include <exception>

namespace r10::framework {

void guarded(const std::function<void()> &handler) noexcept
{
    // Showing the box can itself fail (e.g. a recording service in a test that throws);
    // that must not escape either, hence the outer try.
    try {
        try {
            handler();
        } catch (const AbortError &) {
            // The silent abort: the action stops and nobody is told.
        } catch (const Error &e) {
            messages().error(e.message());
        } catch (const std::exception &e) {
            messages().error(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            messages().error(QStringLiteral("Erro inesperado."));
        }
    } catch (...) {
    }
}

} // namespace r10::framework
