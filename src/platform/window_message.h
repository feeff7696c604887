#pragma once
// Typed window messages. A private message is a struct of its arguments that
// names its number (Id, spelt um_Name) and packs itself into the one value it
// travels as; senders and the receiving UserMessage use the struct, and only
// Pack and Unpack see the 64-bit values of TWindow::SendMessage.
//
//   struct TSelectCommand {
//       static constexpr int32_t Id = um_SelectCommand;
//       int32_t Command = 0;
//       int64_t Pack() const { return Command; }
//       static TSelectCommand Unpack(int64_t value) { return {int32_t(value)}; }
//   };
//   Send(window, TSelectCommand{cmZoomFirst});
//   if (const auto m = Received<TSelectCommand>(msg, wParam)) SelectCommand(m->Command);
#include <concepts>
#include <cstdint>
#include <optional>

#include "platform/window.h"

namespace lw {

template <class M>
concept TWindowMessage = requires(const M message, int64_t value) {
    { M::Id } -> std::convertible_to<int32_t>;
    { message.Pack() } -> std::same_as<int64_t>;
    { M::Unpack(value) } -> std::same_as<M>;
};

// A message without arguments.
template <int32_t N> struct TPlainMessage {
    static constexpr int32_t Id = N;
    int64_t Pack() const { return 0; }
    static TPlainMessage Unpack(int64_t) { return {}; }
};

// UserMessage of `to` now, returning its result.
template <TWindowMessage M> int64_t Send(TWindow& to, const M& message) {
    return to.SendMessage(M::Id, message.Pack(), 0);
}

// UserMessage of `to` from the event loop, after the messages before it.
template <TWindowMessage M> void Post(TWindow& to, const M& message) {
    to.PostMessage(M::Id, message.Pack(), 0);
}

// The message's arguments when `msg` is the message M.
template <TWindowMessage M> std::optional<M> Received(int32_t msg, int64_t wParam) {
    if (msg != M::Id) return std::nullopt;
    return M::Unpack(wParam);
}

} // namespace lw
