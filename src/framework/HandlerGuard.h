#pragma once

#include <QObject>
#include <concepts>
#include <functional>
#include <utility>

namespace r10::framework {

// Runs one window event handler so that no exception reaches Qt: a silent abort is
// swallowed, any other failure is shown in the standard error box (messages().error).
void guarded(const std::function<void()> &handler) noexcept;

// connect() whose slot runs through guarded(); as many of the signal's arguments as the
// handler takes are passed on.
// Pointer-to-member signals only; `context` ends the connection when destroyed.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *context,
                                       Handler handler)
{
    return QObject::connect(
        sender, signal, context,
        [handler = std::move(handler)](
            auto &&...args) mutable requires std::invocable<Handler &, decltype(args)...> {
            guarded([&] { handler(std::forward<decltype(args)>(args)...); });
        });
}

} // namespace r10::framework
