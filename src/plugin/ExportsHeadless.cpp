// The headless report export: the report written to files for a host that mails or archives
// it, without a window. Kept apart from the four designed exports.
#include "plugin/ExportsHeadless.h"

#include "plugin/HeadlessReport.h"
#include "plugin/WholeCharacters.h"

#include <QByteArray>
#include <cstring>

extern "C" {

int Ex_Gera_RMapaRegistroPHV6(const char *request, char *message, std::uint32_t messageSize)
{
    const r10::plugin::HeadlessResult result =
        r10::plugin::RunHeadlessReport(QString::fromUtf8(request ? request : ""));
    if (message && messageSize > 0) {
        const QByteArray text = result.message.toUtf8();
        const std::size_t n = r10::plugin::wholeCharactersIn(
            text.constData(), static_cast<std::size_t>(text.size()), messageSize - 1);
        std::memcpy(message, text.constData(), n);
        message[n] = '\0';
    }
    return static_cast<int>(result.outcome);
}

} // extern "C"
