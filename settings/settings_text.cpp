/*
 * Turns the text of a settings file into values and back. One table, keyRules, holds the name,
 * kind and range of the keys; reading, clamping, comparing and writing go through it, with values
 * passed as doubles between numberOf and setNumber. Parsing keeps the raw lines beside the values,
 * and formatting uses them to rewrite the changed keys while comments and unknown keys stay as
 * they are. A broken line makes the whole file corrupt, whereas a bad value costs a note and is
 * replaced by a default or clamped one.
 */
#include "settings/settings_text.h"

#include "storage/text_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// A scale is a whole number of percent in steps, or the word auto.
enum class ValueKind { Switch, Whole, Decimal, Scale };

// The bounds are in the number form that numberOf gives, and both belong to the range. The word
// auto of a scale is handled apart from them.
struct KeyRule {
    SettingKey key;
    const char* name;
    ValueKind kind;
    double low;
    double high;
    const char* what;  // after the range in the comment at the top of a new file
};

// Ranges in which the game stays playable: a window that still shows its
// texts, a mouse that neither crawls nor throws every sweep out of the
// steering's range, a stick that neither drifts nor needs pushing to its rim.
const std::array<KeyRule, settingKeyCount> keyRules = {{
    {SettingKey::Sound, "sound", ValueKind::Switch, 0, 1, " (M)"},
    {SettingKey::Volume, "volume", ValueKind::Whole, 0, 100, ", in percent (- and +)"},
    {SettingKey::FullScreen, "full_screen", ValueKind::Switch, 0, 1, " (F11, Alt+Enter)"},
    {SettingKey::WindowWidth, "window_width", ValueKind::Whole, 320, 16384,
     ": the window's width when it is not full screen"},
    {SettingKey::WindowHeight, "window_height", ValueKind::Whole, 240, 16384,
     ": the window's height when it is not full screen"},
    {SettingKey::MouseSpeed, "mouse_speed", ValueKind::Decimal, 0.25, 3.0,
     ": the mouse's steering, 1.00 is the game's own"},
    {SettingKey::PadDeadZone, "pad_dead_zone", ValueKind::Decimal, 0.05, 0.5,
     ": how far the stick moves before it steers"},
    {SettingKey::RenderScale, "render_scale", ValueKind::Scale, leastRenderScale, fullRenderScale,
     ": the 3-D view's share of the window"},
    {SettingKey::FrameCap, "frame_cap", ValueKind::Switch, 0, 1,
     ": on, frames wait for the display's own rate; off, they come as fast as they are drawn"},
}};

// Indexes the table by the enum's value, so the rows must stand in SettingKey's order; a row out
// of place would give a key the name and range of another.
const KeyRule& ruleOf(SettingKey key) { return keyRules[static_cast<std::size_t>(key)]; }

// The match is exact, so Volume is not volume. Null is the answer for unknown keys, for version,
// and for the empty key that comment lines carry, and formatSettings relies on that to copy such
// lines unchanged.
const KeyRule* ruleNamed(const std::string& name)
{
    for (const KeyRule& rule : keyRules) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// Every value as a number: a switch is 0 or 1.
double numberOf(const KeptSettings& settings, SettingKey key)
{
    // A new key needs a case here and in setNumber. There is no default label, so compilers can
    // warn of a forgotten one; a key without a case would read as 0.
    switch (key) {
    case SettingKey::Sound:
        return settings.soundOn ? 1.0 : 0.0;
    case SettingKey::Volume:
        return settings.volume;
    case SettingKey::FullScreen:
        return settings.fullScreen ? 1.0 : 0.0;
    case SettingKey::WindowWidth:
        return settings.windowWidth;
    case SettingKey::WindowHeight:
        return settings.windowHeight;
    case SettingKey::MouseSpeed:
        return settings.mouseSpeed;
    case SettingKey::PadDeadZone:
        return settings.padDeadZone;
    case SettingKey::RenderScale:
        return settings.renderScale;
    case SettingKey::FrameCap:
        return settings.frameCap ? 1.0 : 0.0;
    }
    return 0.0;
}

// The way back from numberOf. It rounds whole numbers but checks no range, so values from outside
// go through clampedNumber first.
void setNumber(KeptSettings& settings, SettingKey key, double value)
{
    switch (key) {
    case SettingKey::Sound:
        settings.soundOn = value != 0.0;
        break;
    case SettingKey::Volume:
        settings.volume = static_cast<int>(std::lround(value));
        break;
    case SettingKey::FullScreen:
        settings.fullScreen = value != 0.0;
        break;
    case SettingKey::WindowWidth:
        settings.windowWidth = static_cast<int>(std::lround(value));
        break;
    case SettingKey::WindowHeight:
        settings.windowHeight = static_cast<int>(std::lround(value));
        break;
    case SettingKey::MouseSpeed:
        settings.mouseSpeed = value;
        break;
    case SettingKey::PadDeadZone:
        settings.padDeadZone = value;
        break;
    case SettingKey::RenderScale:
        settings.renderScale = static_cast<int>(std::lround(value));
        break;
    case SettingKey::FrameCap:
        settings.frameCap = value != 0.0;
        break;
    }
}

// Gives the text that goes into the file and that differingSettings compares. Decimals get two
// places, so 1.234 becomes 1.23, with a point whatever the locale, as to_chars does not look at
// it.
std::string numberText(const KeyRule& rule, double value)
{
    if (rule.kind == ValueKind::Switch) {
        return value != 0.0 ? "on" : "off";
    }
    // Tested before the number is formatted, or the file would show the number that stands for
    // auto.
    if (rule.kind == ValueKind::Scale && value == automaticRenderScale) {
        return "auto";
    }
    char text[32];
    const auto written = rule.kind != ValueKind::Decimal
                             ? std::to_chars(text, text + sizeof text, std::lround(value))
                             : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    // to_chars adds no terminating NUL, so the string is cut at the end pointer it returns.
    return std::string(text, written.ptr);
}

// A '\r' counts as blank, so that one left from a Windows line end does not become part of the
// value.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Letters, digits, '_', '-' and '.': whatever name a later version may choose.
bool isKeyName(const std::string& name)
{
    // The test for an empty name is needed because all_of is true for an empty range, and
    // parseSettings passes an empty name for a line without '='.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

std::string lowered(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// With OutOfRange there is still a value, which the caller clamps; with NotUnderstood the value
// must not be used.
enum class ValueReading { Read, OutOfRange, NotUnderstood };

ValueReading readSwitch(const std::string& text, double& value)
{
    const std::string word = lowered(text);
    if (word == "on" || word == "1" || word == "true" || word == "yes") {
        value = 1.0;
        return ValueReading::Read;
    }
    if (word == "off" || word == "0" || word == "false" || word == "no") {
        value = 0.0;
        return ValueReading::Read;
    }
    return ValueReading::NotUnderstood;
}

// A number too large for its type is out of range on its side, not unreadable.
ValueReading readNumber(const std::string& text, const KeyRule& rule, double& value)
{
    if (rule.kind == ValueKind::Whole || rule.kind == ValueKind::Scale) {
        // The rule's own range bounds the reading: a whole number beyond it is
        // out of range however many digits it has.
        const BoundedNumber whole = readBoundedNumber(text, static_cast<std::int64_t>(rule.low),
                                                      static_cast<std::int64_t>(rule.high), NumberForm::Signed);
        value = static_cast<double>(whole.value);
        switch (whole.reading) {
        case NumberReading::Read:
            return ValueReading::Read;
        case NumberReading::Below:
        case NumberReading::Above:
            return ValueReading::OutOfRange;
        // Leaves the switch for the return below it, so that a text like 12x is not understood
        // instead of being clamped.
        case NumberReading::NotANumber:
            break;
        }
        return ValueReading::NotUnderstood;
    }
    // A decimal comma, as many desktops write it, reads as a point.
    std::string decimal = text;
    // So 1,25 reads as 1.25, while 1,234.5 becomes 1.234.5, which stops at the second point and is
    // not understood.
    std::replace(decimal.begin(), decimal.end(), ',', '.');
    const char* const end = decimal.data() + decimal.size();
    // The fixed form takes no exponent, and from_chars no leading plus: 1e1 stops at the e, and
    // +1.5 at its first character. Both fail the test that the whole text was used.
    const std::from_chars_result result = std::from_chars(decimal.data(), end, value, std::chars_format::fixed);
    if (result.ptr != end || text.empty()) {
        return ValueReading::NotUnderstood;
    }
    if (result.ec == std::errc::result_out_of_range) {
        value = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return ValueReading::OutOfRange;
    }
    // from_chars also accepts the words inf and nan. A NaN must not get through, as it compares
    // false with both bounds and would pass the range checks.
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return ValueReading::NotUnderstood;
    }
    return ValueReading::Read;
}

std::string expected(const KeyRule& rule)
{
    switch (rule.kind) {
    case ValueKind::Switch:
        return "is neither on nor off";
    case ValueKind::Whole:
        return "is not a whole number from " + settingRange(rule.key);
    case ValueKind::Decimal:
        return "is not a number from " + settingRange(rule.key);
    case ValueKind::Scale:
        // Built from the bounds and not by settingRange, whose text for a scale adds the steps and
        // auto, already named here.
        return "is neither auto nor a whole number from " + numberText(rule, rule.low) + " to " +
               numberText(rule, rule.high);
    }
    return {};
}

// A number within the rule's range; a scale also on one of its steps.
double clampedNumber(const KeyRule& rule, double value)
{
    // The clamp comes before the cast to int, which is undefined for a double too large for an
    // int. A volume of 150 gives 100, a dead zone of 0.01 gives 0.05.
    const double clamped = std::clamp(value, rule.low, rule.high);
    return rule.kind == ValueKind::Scale ? nearestRenderScaleStep(static_cast<int>(clamped)) : clamped;
}

// Lets clampedSettings spare auto, which clampedNumber would treat as a percentage and move to a
// step in the range.
bool isAutomatic(const KeyRule& rule, double value)
{
    return rule.kind == ValueKind::Scale && value == automaticRenderScale;
}

// A known key's value into `values`; a note when it could not be taken as it stands.
void readKnownValue(const KeyRule& rule, const std::string& text, int lineNumber, ParsedSettings& parsed)
{
    // Taken before the number is read, as the word is no number. For another kind, such as volume
    // = auto, it ends in a note and the default.
    if (rule.kind == ValueKind::Scale && lowered(text) == "auto") {
        setNumber(parsed.values, rule.key, automaticRenderScale);
        return;
    }
    double value = 0.0;
    const ValueReading reading =
        rule.kind == ValueKind::Switch ? readSwitch(text, value) : readNumber(text, rule, value);
    const std::string where = "line " + std::to_string(lineNumber) + ": " + rule.name + " = " + text + " ";
    if (reading == ValueReading::NotUnderstood) {
        parsed.notes.push_back(where + expected(rule) + "; the default " +
                               numberText(rule, numberOf(KeptSettings{}, rule.key)) + " is used");
        // Needed although the values start as defaults, since an earlier line may have set this
        // key: after volume = 40, a line volume = loud gives the default and not 40.
        setNumber(parsed.values, rule.key, numberOf(KeptSettings{}, rule.key));
        return;
    }
    const double clamped = clampedNumber(rule, value);
    // Decimals are read without regard to the range, so the bounds are compared here too:
    // mouse_speed = 5 comes back as Read, gets a note and becomes 3.00.
    if (reading == ValueReading::OutOfRange || value < rule.low || value > rule.high) {
        parsed.notes.push_back(where + "is out of range (" + settingRange(rule.key) + "); " +
                               numberText(rule, clamped) + " is used");
    } else if (clamped != value) {
        // Reached by scales alone: a value of another kind that lies in its range is not altered
        // by the clamping.
        parsed.notes.push_back(where + "is between the steps of " + std::to_string(renderScaleStep) + "; " +
                               numberText(rule, clamped) + " is used");
    }
    setNumber(parsed.values, rule.key, clamped);
}

// Starts from a fresh ParsedSettings, so that no values, lines or notes from before the broken
// line are handed on.
ParsedSettings corrupt(std::string problem)
{
    ParsedSettings parsed;
    parsed.corrupt = true;
    parsed.problem = std::move(problem);
    return parsed;
}

std::string newFileHeader()
{
    std::string header =
        "# Marrowgate's settings. The game reads this file when it starts and writes\n"
        "# it again when one of these changes in the game. A line is key = value;\n"
        "# a line that begins with # is a comment. Arguments on the command line win\n"
        "# over the window's lines for their run. The options screen (O in the game)\n"
        "# changes every one of them but the window's size. The keys:\n";
    for (const KeyRule& rule : keyRules) {
        std::string name = rule.name;
        // Pads the names to one column. resize would also cut a name longer than 15 characters;
        // the longest now have 13.
        name.resize(15, ' ');
        header += "#   " + name + settingRange(rule.key) + rule.what + "\n";
    }
    return header;
}

}  // namespace

std::vector<SettingKey> allSettingKeys()
{
    std::vector<SettingKey> keys;
    for (const KeyRule& rule : keyRules) {
        keys.push_back(rule.key);
    }
    return keys;
}

const char* settingName(SettingKey key) { return ruleOf(key).name; }

std::string settingText(const KeptSettings& settings, SettingKey key)
{
    return numberText(ruleOf(key), numberOf(settings, key));
}

std::string settingRange(SettingKey key)
{
    const KeyRule& rule = ruleOf(key);
    if (rule.kind == ValueKind::Switch) {
        return "on or off";
    }
    const std::string range = numberText(rule, rule.low) + " to " + numberText(rule, rule.high);
    return rule.kind == ValueKind::Scale ? range + " in steps of " + std::to_string(renderScaleStep) + ", or auto"
                                         : range;
}

void copySetting(KeptSettings& to, const KeptSettings& from, SettingKey key)
{
    setNumber(to, key, numberOf(from, key));
}

// Works on its own copy, so the caller's settings stay as they were. A volume of 130 comes back as
// 100, while an automatic scale is left alone.
KeptSettings clampedSettings(KeptSettings settings)
{
    for (const KeyRule& rule : keyRules) {
        const double value = numberOf(settings, rule.key);
        setNumber(settings, rule.key, isAutomatic(rule, value) ? value : clampedNumber(rule, value));
    }
    return settings;
}

// Compares the texts as the file would show them, so speeds of 1.001 and 1.004 are both 1.00 and
// no change. This keeps the small error of a float division from causing a write. The keys come in
// the table's order.
std::vector<SettingKey> differingSettings(const KeptSettings& before, const KeptSettings& after)
{
    std::vector<SettingKey> keys;
    for (const KeyRule& rule : keyRules) {
        if (settingText(before, rule.key) != settingText(after, rule.key)) {
            keys.push_back(rule.key);
        }
    }
    return keys;
}

// Builds no strings, so it is cheap enough to ask in each frame, but it is stricter than
// differingSettings: settings equal here have no differing keys, while unequal ones may still read
// the same.
bool equalSettings(const KeptSettings& a, const KeptSettings& b)
{
    return std::all_of(keyRules.begin(), keyRules.end(),
                       [&](const KeyRule& rule) { return numberOf(a, rule.key) == numberOf(b, rule.key); });
}

ParsedSettings parseSettings(const std::string& text)
{
    if (text.size() > maxSettingsBytes) {
        return corrupt("it is larger than " + std::to_string(maxSettingsBytes / 1024) + " KiB");
    }
    if (text.find('\0') != std::string::npos) {
        return corrupt("it holds a NUL byte");
    }
    ParsedSettings parsed;
    TextLines lines(text, maxSettingsLineLength, TextLines::LastLine::MayLackEnd);
    std::string_view read;
    for (TextLines::Next next = lines.next(read); next != TextLines::Next::End; next = lines.next(read)) {
        // linesRead() counts a line that was handed out; an overlong one was not, so its number is
        // one more.
        const int lineNumber = lines.linesRead() + (next == TextLines::Next::Line ? 0 : 1);
        const std::string where = "line " + std::to_string(lineNumber);
        if (next == TextLines::Next::Overlong) {
            return corrupt(where + " is longer than " + std::to_string(maxSettingsLineLength) + " characters");
        }
        // Both forms are needed: the raw line is what goes back to the file, the trimmed one is
        // what gets read.
        const std::string line(read);
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            // The empty key marks a line that holds no setting and is copied as it stands.
            parsed.lines.push_back({line, ""});
            continue;
        }
        // Splits at the first '=', so a further one belongs to the value.
        const std::size_t equals = content.find('=');
        const std::string key = equals == std::string::npos ? std::string() : trimmed(content.substr(0, equals));
        // A well-formed name that is not in the table passes without a note, and its line is kept;
        // without this, a rewrite would lose keys this program does not know.
        if (!isKeyName(key)) {
            return corrupt(where + " is not key = value");
        }
        const std::string value = trimmed(content.substr(equals + 1));
        // The version has no row in keyRules, so it is handled apart. A bad one condemns the file,
        // unlike a bad value of a setting.
        if (key == "version") {
            const std::optional<int> version = readVersion(value, NumberForm::Signed);
            if (!version) {
                return corrupt(where + ": the version is not a whole number from 1 on");
            }
            parsed.version = *version;
        } else if (const KeyRule* rule = ruleNamed(key)) {
            readKnownValue(*rule, value, lineNumber, parsed);
        }
        // The line is kept even when its value was not usable, so the file shows the player's own
        // text until that key changes.
        parsed.lines.push_back({line, key});
    }
    return parsed;
}

// The values must be complete and in range, not just those in changed: a new file gets all keys,
// and an existing one gets those it lacks.
std::string formatSettings(const ParsedSettings& onDisk, const KeptSettings& values,
                           const std::vector<SettingKey>& changed)
{
    const auto lineFor = [&](SettingKey key) {
        return std::string(settingName(key)) + " = " + settingText(values, key) + "\n";
    };
    // No lines means a file that is missing, empty or just moved aside. What changed does not
    // matter then, as all keys are written.
    if (onDisk.lines.empty()) {
        std::string text = newFileHeader() + "version = " + std::to_string(settingsVersion) + "\n";
        for (const KeyRule& rule : keyRules) {
            text += lineFor(rule.key);
        }
        return text;
    }
    // The line that counts for a key is its last.
    std::array<std::size_t, settingKeyCount> lastLine{};
    // Needed beside lastLine, where 0 could mean the first line as well as no line at all.
    std::array<bool, settingKeyCount> present{};
    bool hasVersion = false;
    for (std::size_t i = 0; i < onDisk.lines.size(); ++i) {
        hasVersion = hasVersion || onDisk.lines[i].key == "version";
        if (const KeyRule* rule = ruleNamed(onDisk.lines[i].key)) {
            lastLine[static_cast<std::size_t>(rule->key)] = i;
            present[static_cast<std::size_t>(rule->key)] = true;
        }
    }
    // A missing version line goes to the top; one that is there is copied unchanged.
    std::string text = hasVersion ? "" : "version = " + std::to_string(settingsVersion) + "\n";
    for (std::size_t i = 0; i < onDisk.lines.size(); ++i) {
        const KeyRule* rule = ruleNamed(onDisk.lines[i].key);
        // With volume = 40 on one line, volume = 60 on a later one and a change to 80, the later
        // line becomes volume = 80 and the earlier stays. Parsing lets the last line win, so
        // rewriting the first would have no effect.
        const bool rewrite = rule != nullptr && lastLine[static_cast<std::size_t>(rule->key)] == i &&
                             std::find(changed.begin(), changed.end(), rule->key) != changed.end();
        // Adds the line end to each line, so a last line that lacked one cannot run into the keys
        // added below.
        text += rewrite ? lineFor(rule->key) : onDisk.lines[i].text + "\n";
    }
    // Keys without a line are added at the end in the table's order, whether they changed or not,
    // so a file from before a key existed gains it at the next write.
    for (const KeyRule& rule : keyRules) {
        if (!present[static_cast<std::size_t>(rule.key)]) {
            text += lineFor(rule.key);
        }
    }
    return text;
}
