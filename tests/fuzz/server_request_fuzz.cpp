// libFuzzer target: what the scores server reads from a request besides the replay (the name
// and key headers, a table's mode, limit and offset) is checked safely, and a name it takes
// comes back as the same text in JSON and as text, never markup, on a page.
#include "common/online_settings.h"
#include "server/api.h"
#include "server/identity.h"
#include "server/page.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

/// The input's fields, split at newlines: name, key, mode, limit, offset.
std::string_view field(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view taken = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    crv::scores::Submission submission;
    submission.hasName = true;
    submission.name = std::string(field(rest));
    submission.hasKey = true;
    submission.key = std::string(field(rest));
    const std::string mode(field(rest));
    const std::string limit(field(rest));
    const std::string offset(field(rest));

    const crv::scores::ApiResponse checked = crv::scores::checkSubmitter(submission);
    const std::string& name = submission.name;
    std::string why;
    const bool good = crv::scores::checkPlayerName(name, why) && crv::isPlayerKey(submission.key);
    if ((checked.status == 0) != good || (checked.status != 0 && checked.status != 400)) {
        std::abort();
    }
    if (good) {
        if (name.size() > crv::nameBytesMax) {
            std::abort();
        }
        crv::scores::GameEntry entry;
        entry.name = name;
        entry.playfield.assign(180, '0');
        const std::string json = crv::scores::entryJson(entry).dump();
        if (nlohmann::json::parse(json)["name"] != name) {
            std::abort();
        }
        const std::string shown = crv::scores::escapeHtml(name);
        if (shown.find_first_of("<>\"'") != std::string::npos) {
            std::abort();
        }
    }
    std::int32_t modeValue = 0;
    if (crv::scores::parseModeName(mode, modeValue) &&
        std::string(crv::scores::modeName(modeValue)) != mode) {
        std::abort();
    }
    std::int64_t value = -1;
    if (crv::scores::parseCount(limit, 1, crv::scores::maxTableLimit, value) &&
        (value < 1 || value > crv::scores::maxTableLimit ||
         std::to_string(value).size() > limit.size())) {
        std::abort();
    }
    value = -1;
    if (crv::scores::parseCount(offset, 0, INT64_MAX, value) && value < 0) {
        std::abort();
    }
    return 0;
}
