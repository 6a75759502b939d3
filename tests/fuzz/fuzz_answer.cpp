// Any bytes as a server answer: decoding never crashes, and what it lets through is usable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/model/server/answer.hpp"

namespace answer = app::model::server::answer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks how the transfer ended, the rest is the body.
    static const int statuses[] = {200, 401, 500, 0};
    const int status = statuses[data[0] % 4];
    const bool transportError = status == 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    answer::Decoded d = answer::decode(transportError, status, body);
    switch (d.verdict) {
        case answer::Verdict::next:
            if (status == 401 || !(d.value.is_object() || d.value.is_array())) __builtin_trap();
            if (d.value.is_object() && d.value.contains("error")) __builtin_trap();
            (void)d.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            break;
        case answer::Verdict::retryLater:
            if (!transportError && !body.empty()) __builtin_trap();
            break;
        case answer::Verdict::reauthenticate:
        case answer::Verdict::refused:
            if (d.sessid) __builtin_trap();
            break;
    }
    return 0;
}
