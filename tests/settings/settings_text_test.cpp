// The settings file's text: every kept setting comes back as it was written,
// a file that is no settings file is told apart from one with a value out of
// place, and a rewrite changes what changed and nothing else: comments, keys
// of a later version and the player's own lines stay as they were.
#include "settings/settings_text.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the text form of the settings without touching a disk: parseSettings turns text into
// values, notes and a verdict, and formatSettings turns an earlier parse, the present values and
// the list of changed keys back into text. The tests send values through both and compare either
// the values or the exact text. unusualSettings supplies a value other than the default for every
// key, and the tests that change one key at a time depend on that: a new setting left at its
// default here would make them fail.
KeptSettings unusualSettings()
{
    KeptSettings settings;
    settings.soundOn = false;
    settings.volume = 30;
    settings.fullScreen = true;
    settings.windowWidth = 1280;
    settings.windowHeight = 960;
    settings.mouseSpeed = 1.75;
    settings.padDeadZone = 0.35;
    settings.renderScale = automaticRenderScale;
    settings.frameCap = true;
    return settings;
}

// Goes field by field instead of using equalSettings, so that a failure names the field and the
// comparison does not lean on code under test. A new setting needs its line here.
void expectSame(const KeptSettings& a, const KeptSettings& b)
{
    EXPECT_EQ(a.soundOn, b.soundOn);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.fullScreen, b.fullScreen);
    EXPECT_EQ(a.windowWidth, b.windowWidth);
    EXPECT_EQ(a.windowHeight, b.windowHeight);
    EXPECT_DOUBLE_EQ(a.mouseSpeed, b.mouseSpeed);
    EXPECT_DOUBLE_EQ(a.padDeadZone, b.padDeadZone);
    EXPECT_EQ(a.renderScale, b.renderScale);
    EXPECT_EQ(a.frameCap, b.frameCap);
}

TEST(SettingsText, ANewFileHoldsEverySettingAndReadsBackTheSame)
{
    const KeptSettings written = unusualSettings();
    // An empty parse stands for no file. No key is named as changed, yet every setting is written,
    // because a key without a line in the parsed text gets one.
    const std::string text = formatSettings(ParsedSettings{}, written, {});
    const ParsedSettings read = parseSettings(text);
    ASSERT_FALSE(read.corrupt) << read.problem;
    EXPECT_TRUE(read.notes.empty());
    EXPECT_EQ(read.version, settingsVersion);
    expectSame(read.values, written);
    for (const SettingKey key : allSettingKeys()) {
        // The newline in front ties the match to the start of a line, so a key mentioned inside
        // the heading comment does not count. It works for the first setting too, as the comment
        // comes before it.
        EXPECT_NE(text.find(std::string("\n") + settingName(key) + " = " + settingText(written, key) + "\n"),
                  std::string::npos)
            << settingName(key);
    }
    // A person can read it: a comment names every key and its range.
    EXPECT_EQ(text.rfind("# ", 0), 0u);
    EXPECT_NE(text.find("mouse_speed    0.25 to 3.00"), std::string::npos);
}

TEST(SettingsText, EachKeyChangedAloneReadsBackAloneChanged)
{
    const KeptSettings defaults;
    const std::string base = formatSettings(ParsedSettings{}, defaults, {});
    const KeptSettings changed = unusualSettings();
    for (const SettingKey key : allSettingKeys()) {
        SCOPED_TRACE(settingName(key));
        // The base already has a line for each key, and changed differs from it in all of them.
        // Naming one key must carry over that one value and leave the rest at their defaults.
        const std::string text = formatSettings(parseSettings(base), changed, {key});
        const ParsedSettings read = parseSettings(text);
        ASSERT_FALSE(read.corrupt);
        EXPECT_EQ(differingSettings(defaults, read.values), std::vector<SettingKey>{key});
        EXPECT_EQ(settingText(read.values, key), settingText(changed, key));
        // The value is replaced in its own line. An appended second line would read back the same,
        // and only the count would show it.
        EXPECT_EQ(linesOf(text).size(), linesOf(base).size());
    }
}

// The game asks every frame whether a setting changed; the values alone
// answer, and any key that differs makes them differ, even by less than the
// file shows.
TEST(SettingsText, EqualSettingsTellEveryKeyApart)
{
    const KeptSettings defaults;
    EXPECT_TRUE(equalSettings(defaults, KeptSettings{}));
    for (const SettingKey key : allSettingKeys()) {
        SCOPED_TRACE(settingName(key));
        KeptSettings changed = defaults;
        copySetting(changed, unusualSettings(), key);
        // Asked both ways round, so that a comparison that looks at one side alone is caught.
        EXPECT_FALSE(equalSettings(defaults, changed));
        EXPECT_FALSE(equalSettings(changed, defaults));
    }
    KeptSettings finer = defaults;
    // 1.001 is written with two decimals as 1.00. The values differ, but the file's text would
    // not, so equalSettings says no while differingSettings names no key.
    finer.mouseSpeed += 0.001;
    EXPECT_FALSE(equalSettings(defaults, finer));
    EXPECT_TRUE(differingSettings(defaults, finer).empty()) << "the file reads both alike";
}

TEST(SettingsText, AFileThatIsNoSettingsFileIsToldWhatIsWrong)
{
    const struct {
        const char* what;
        std::string text;
        std::string problem;
    } cases[] = {
        {"a line without =", "version = 1\nsound on\n", "line 2 is not key = value"},
        {"a key with a blank in it", "sound level = 3\n", "line 1 is not key = value"},
        {"no key", " = 3\n", "line 1 is not key = value"},
        {"a NUL byte", std::string("volume = 5\0\n", 12), "it holds a NUL byte"},
        {"too large", std::string(maxSettingsBytes - 4, '#') + "\n\n\n\n\n", "it is larger than 16 KiB"},
        {"an overlong line", "# " + std::string(maxSettingsLineLength, 'x') + "\n",
         "line 1 is longer than 512 characters"},
        {"a version that is no number", "version = two\n", "line 1: the version is not a whole number from 1 on"},
        {"version 0", "version = 0\n", "line 1: the version is not a whole number from 1 on"},
        {"a picture", "\x89PNG\r\n\x1a\n\x01\x02=", "line 1 is not key = value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedSettings parsed = parseSettings(c.text);
        EXPECT_TRUE(parsed.corrupt);
        EXPECT_EQ(parsed.problem, c.problem);
        // Good lines before the fault do not count: a corrupt text yields the defaults throughout.
        expectSame(parsed.values, KeptSettings{});
    }
}

TEST(SettingsText, AValueOutOfRangeIsClampedAndOneNotUnderstoodKeepsItsDefault)
{
    // A number outside the range goes to the nearer end, even one too long for any integer type,
    // while text that is no number gives the default: volume = -5 reads as 0, but volume = loud as
    // 100. Exponents and nan are not taken as numbers. Between two steps of the render scale the
    // nearer wins and a tie goes down, so 75 gives 70 and 76 gives 80. The notes quote the value
    // as typed, which is why an empty one leaves two blanks before "is not".
    const struct {
        std::string line;
        SettingKey key;
        std::string read;  // the key's value as the file would write it
        std::string note;  // empty: read as it stands
    } table[] = {
        {"volume = 150", SettingKey::Volume, "100", "line 1: volume = 150 is out of range (0 to 100); 100 is used"},
        {"volume = -5", SettingKey::Volume, "0", "line 1: volume = -5 is out of range (0 to 100); 0 is used"},
        {"volume = 99999999999999999999999", SettingKey::Volume, "100",
         "line 1: volume = 99999999999999999999999 is out of range (0 to 100); 100 is used"},
        {"volume = loud", SettingKey::Volume, "100",
         "line 1: volume = loud is not a whole number from 0 to 100; the default 100 is used"},
        {"volume = 5.5", SettingKey::Volume, "100",
         "line 1: volume = 5.5 is not a whole number from 0 to 100; the default 100 is used"},
        {"volume =", SettingKey::Volume, "100",
         "line 1: volume =  is not a whole number from 0 to 100; the default 100 is used"},
        {"sound = maybe", SettingKey::Sound, "on",
         "line 1: sound = maybe is neither on nor off; the default on is used"},
        {"mouse_speed = 10", SettingKey::MouseSpeed, "3.00",
         "line 1: mouse_speed = 10 is out of range (0.25 to 3.00); 3.00 is used"},
        {"mouse_speed = 0", SettingKey::MouseSpeed, "0.25",
         "line 1: mouse_speed = 0 is out of range (0.25 to 3.00); 0.25 is used"},
        {"mouse_speed = nan", SettingKey::MouseSpeed, "1.00",
         "line 1: mouse_speed = nan is not a number from 0.25 to 3.00; the default 1.00 is used"},
        {"mouse_speed = 1e1", SettingKey::MouseSpeed, "1.00",
         "line 1: mouse_speed = 1e1 is not a number from 0.25 to 3.00; the default 1.00 is used"},
        {"pad_dead_zone = 0.9", SettingKey::PadDeadZone, "0.50",
         "line 1: pad_dead_zone = 0.9 is out of range (0.05 to 0.50); 0.50 is used"},
        {"window_width = 10", SettingKey::WindowWidth, "320",
         "line 1: window_width = 10 is out of range (320 to 16384); 320 is used"},
        {"window_height = 100000", SettingKey::WindowHeight, "16384",
         "line 1: window_height = 100000 is out of range (240 to 16384); 16384 is used"},
        {"render_scale = 75", SettingKey::RenderScale, "70",
         "line 1: render_scale = 75 is between the steps of 10; 70 is used"},
        {"render_scale = 76", SettingKey::RenderScale, "80",
         "line 1: render_scale = 76 is between the steps of 10; 80 is used"},
        {"render_scale = 0", SettingKey::RenderScale, "50",
         "line 1: render_scale = 0 is out of range (50 to 100 in steps of 10, or auto); 50 is used"},
        {"render_scale = 150", SettingKey::RenderScale, "100",
         "line 1: render_scale = 150 is out of range (50 to 100 in steps of 10, or auto); 100 is used"},
        {"render_scale = half", SettingKey::RenderScale, "100",
         "line 1: render_scale = half is neither auto nor a whole number from 50 to 100; the default 100 is used"},
        // Forms a person may write.
        {"sound = OFF", SettingKey::Sound, "off", ""},
        {"full_screen = 1", SettingKey::FullScreen, "on", ""},
        {"full_screen = yes", SettingKey::FullScreen, "on", ""},
        {"\t volume\t=\t 40 \r", SettingKey::Volume, "40", ""},
        {"mouse_speed = 1,5", SettingKey::MouseSpeed, "1.50", ""},
        {"mouse_speed = .5", SettingKey::MouseSpeed, "0.50", ""},
        {"render_scale = Auto", SettingKey::RenderScale, "auto", ""},
        {"render_scale = 60", SettingKey::RenderScale, "60", ""},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.line);
        const ParsedSettings parsed = parseSettings(c.line + "\n");
        // A bad value alone must not condemn the file, or one slip in typing would cost the player
        // every other setting.
        ASSERT_FALSE(parsed.corrupt) << parsed.problem;
        EXPECT_EQ(settingText(parsed.values, c.key), c.read);
        // The whole list is compared, so a second note, or a note on a form that is accepted,
        // fails as well.
        EXPECT_EQ(parsed.notes, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    }
}

TEST(SettingsText, ARewriteKeepsCommentsUnknownKeysAndUnchangedLinesAsTheyWere)
{
    // Each line tests something a rewrite could disturb: odd spacing, a repeated key, an unknown
    // key, a decimal comma, and a width of 100 that is below the range. Version 3 is above the 1
    // this program writes.
    const std::string onDisk = "# my settings\n"
                               "version = 3\n"
                               "\n"
                               "volume=20   \n"
                               "# louder at night\n"
                               "volume = 80\n"
                               "colour_blind_mode = deuteranopia\n"
                               "mouse_speed = 1,5\n"
                               "window_width = 100\n";
    const ParsedSettings parsed = parseSettings(onDisk);
    ASSERT_FALSE(parsed.corrupt) << parsed.problem;
    EXPECT_EQ(parsed.version, 3);
    EXPECT_EQ(parsed.values.volume, 80);  // the last line counts

    // Starts from the parsed values, as the game does, so window_width is 320 in here although the
    // file says 100.
    KeptSettings now = parsed.values;
    now.volume = 50;
    now.soundOn = false;
    // Of the two volume lines the last is rewritten, since that is the one that counts when read.
    // window_width is not named as changed, so its line keeps the 100 and the clamped 320 stays
    // out of the file. Sound had no line and gets one at the end, followed by the other missing
    // keys with their present values.
    const std::string rewritten = formatSettings(parsed, now, {SettingKey::Volume, SettingKey::Sound});
    EXPECT_EQ(rewritten, "# my settings\n"
                         "version = 3\n"
                         "\n"
                         "volume=20   \n"
                         "# louder at night\n"
                         "volume = 50\n"
                         "colour_blind_mode = deuteranopia\n"
                         "mouse_speed = 1,5\n"
                         "window_width = 100\n"
                         "sound = off\n"
                         "full_screen = off\n"
                         "window_height = 768\n"
                         "pad_dead_zone = 0.20\n"
                         "render_scale = 100\n"
                         "frame_cap = off\n");
}

TEST(SettingsText, AFileWithoutAVersionGetsOneAtTheTop)
{
    const ParsedSettings parsed = parseSettings("sound = off\n");
    ASSERT_FALSE(parsed.corrupt);
    // 0 means that no version line was found. It cannot be mistaken for a written one, as version
    // = 0 makes a file corrupt.
    EXPECT_EQ(parsed.version, 0);
    const std::vector<std::string> lines = linesOf(formatSettings(parsed, parsed.values, {}));
    // Stops the test here if lines are missing, because the next checks index the first two.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "version = 1");
    EXPECT_EQ(lines[1], "sound = off");
    // One version line and one line for each key. The heading comment of a new file is not added
    // to a file the player already has.
    EXPECT_EQ(lines.size(), 1u + settingKeyCount);
}

}  // namespace
