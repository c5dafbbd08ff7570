// The settings file as a person may have edited it. Whatever the bytes, the
// reader takes the file or refuses it as a whole; what it takes is in range,
// and a rewrite keeps every line it does not own and reads back as written.
#include "settings/settings_text.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void check(bool holds, const char* what) { require(holds, "settings", what); }

bool sameSettings(const KeptSettings& a, const KeptSettings& b) { return differingSettings(a, b).empty(); }

// The lines that a rewrite must leave as they were: comments, blanks and keys of a later version.
std::vector<std::string> linesNotOwned(const ParsedSettings& parsed)
{
    std::vector<std::string> kept;
    for (const SettingsLine& line : parsed.lines) {
        bool owned = line.key == "version";
        for (const SettingKey key : allSettingKeys()) {
            owned = owned || line.key == settingName(key);
        }
        if (!owned) {
            kept.push_back(line.text);
        }
    }
    return kept;
}

// Values that differ from the defaults in every key, inside every range.
KeptSettings otherValues()
{
    KeptSettings values;
    values.soundOn = false;
    values.volume = 37;
    values.fullScreen = true;
    values.windowWidth = 640;
    values.windowHeight = 480;
    values.mouseSpeed = 2.5;
    values.padDeadZone = 0.35;
    values.renderScale = automaticRenderScale;
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ParsedSettings parsed = parseSettings(text);
    if (parsed.corrupt) {
        check(!parsed.problem.empty(), "a refused file without a reason");
        check(parsed.lines.empty() && sameSettings(parsed.values, KeptSettings{}),
                "a refused file left values or lines behind");
        return 0;
    }
    check(sameSettings(parsed.values, clampedSettings(parsed.values)), "a value out of its range was taken");

    const KeptSettings values = otherValues();
    const std::string rewritten = formatSettings(parsed, values, allSettingKeys());
    if (rewritten.size() > maxSettingsBytes) {
        return 0;  // a file at the size limit cannot grow by the lines a rewrite adds
    }
    const ParsedSettings again = parseSettings(rewritten);
    check(!again.corrupt, "a rewritten file does not read back");
    check(sameSettings(again.values, values), "a rewritten file reads back other values");
    // An empty file is no file yet: its rewrite is a new one, with comments of its own.
    check(parsed.lines.empty() || linesNotOwned(again) == linesNotOwned(parsed),
            "a rewrite lost or changed a line it does not own");

    const std::string unchanged = formatSettings(parsed, parsed.values, {});
    const ParsedSettings same = parseSettings(unchanged);
    check(!same.corrupt && sameSettings(same.values, parsed.values),
            "a file written back with nothing changed reads other values");
    return 0;
}
