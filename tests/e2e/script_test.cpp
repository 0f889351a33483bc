// The program run headless by a script over the demo scene: taps, drags,
// waits, the wall clock, screenshots, objects found by name, the scene tree
// written out, and the driver's errors and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "support/ProgramRun.h"
#include "support/TestEnv.h"

namespace {

using lmtest::PngPixel;
using Result = lmtest::ScriptResult;

// Plays small text scripts against the demo scene and judges the program by its exit code, its
// error text, its screenshots and its dumped scene tree. RunScript runs one script; a dump line in
// it leaves a JSON file that ReadDump parses. Objects flattens that tree into a list with each
// parent's path, At picks a single object out of it, and Members lets the walk pass over absent
// keys. The JSON must stay alive while a list from Objects is in use, since the list points into
// it.
Result RunScript(const lmtest::TempDir& dir, const std::string& script, const std::string& options = "--scene Demo") {
    return lmtest::RunHeadlessScript(dir, script, options);
}

// The array member of a dumped object, or an empty array.
const engine::Json& Members(const engine::Json& o, const char* key) {
    // Static, so the reference returned for a missing member stays valid after the call.
    static const engine::Json none = engine::Json::array();
    const auto it = o.is_object() ? o.find(key) : o.end();
    return o.is_object() && it != o.end() && it->is_array() ? *it : none;
}

// Every object of a dump (which must outlive the list), depth first, with its
// parent's path ("" at a root).
struct DumpedObject {
    const engine::Json* json;
    std::string parentPath;
};
std::vector<DumpedObject> Objects(const engine::Json& dump) {
    std::vector<DumpedObject> out;
    // A std::function rather than a plain auto lambda, because the walk has to call itself by
    // name.
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& o,
                                                                            const std::string& parent) {
        out.push_back({&o, parent});
        // The children get the path the dump itself gives for their parent, not one rebuilt here,
        // so a test can check the two against each other.
        for (const auto& c : Members(o, "children")) walk(c, o.value("path", ""));
    };
    for (const auto& scene : Members(dump, "scenes"))
        for (const auto& root : Members(scene, "objects")) walk(root, "");
    return out;
}

// A file that is missing or does not parse gives a null value. It holds no "scenes", so Objects
// returns an empty list for it.
engine::Json ReadDump(const std::string& path) {
    auto j = engine::ParseJson(lmtest::ReadFile(path));
    return j ? *j : engine::Json();
}

// The dumped object at a full path, or an empty object.
engine::Json At(const engine::Json& dump, const std::string& path) {
    // Walks the whole tree on each call and returns a copy of the first match, so the result may
    // outlive the dump.
    for (const auto& o : Objects(dump))
        if (o.json->value("path", "") == path) return *o.json;
    // An empty object lets callers go on with value(key, default). They pick the default that
    // fails their check, so a missing object cannot pass unnoticed.
    return engine::Json::object();
}

TEST(Script, TapsTheDemoButtonAndChecksWhatItDid) {
    lmtest::TempDir dir;
    const std::string shot = dir / "shot.png";
    // The line after quit would fail if it ran, so exit code 0 also shows that quit ends the
    // script. The clock moves by 172800 seconds, two days of 86400, which gives Day 2.
    const std::string script =
        "# the demo's button, tapped and clicked by hand\n"
        "expect-text Canvas/Counter Taps: 0\n"
        "tap Canvas/Button\n"
        "expect-text Canvas/Counter Taps: 1\n"
        "wait-until Canvas/Toast active 40\n"
        "\n"
        "drag Canvas/Button Canvas/Title\n"     // pressed on the button, released elsewhere: no click
        "expect-text Canvas/Counter Taps: 1\n"
        "down 540 1520\n"                       // the button's centre in canvas units, from the top left
        "move 560 1530\n"
        "up 560 1530\n"
        "expect-text Canvas/Counter Taps: 2\n"
        "expect-text Canvas/Button Tap me\n"    // the label below the button
        "clock +172800\n"
        "frames 1\n"
        "expect-text Canvas/Day Day 2\n"
        "seconds 0.25\n"
        "screenshot " + shot + "\n"
        "quit\n"
        "expect-text Canvas/Counter never checked\n";
    // The seed is fixed because the second run below must draw the same picture.
    const Result r = RunScript(dir, script, "--scene Demo --seed 3");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(shot));
    // 540 x 960 pixels: half a canvas unit each. The toast is up, the button green.
    const auto toast = lmtest::PngPixel(shot, 270 - 140, 480 + 430);  // left of its text
    // Sampled at pixel (130, 910), which is canvas unit (260, 1820). Low red and blue are what
    // tell the toast from what lies behind it.
    EXPECT_LT(toast[0], 90);
    EXPECT_LT(toast[2], 100);
    // Pixel (160, 760) is canvas unit (320, 1520), inside the button, which spans 260 to 820
    // across and 1435 to 1605 down.
    const auto button = lmtest::PngPixel(shot, 270 - 110, 480 + 280);  // left of its label
    EXPECT_GT(button[1], button[0] + 60) << "green";

    // The same script gives the same picture.
    const std::string first = lmtest::ReadFile(shot);
    // Without this, a second run that wrote no screenshot would be compared with the first run's
    // file and pass.
    std::filesystem::remove(shot);
    ASSERT_EQ(RunScript(dir, script, "--scene Demo --seed 3").code, 0);
    // Compares the PNG files byte for byte, so one differing pixel fails it.
    EXPECT_EQ(lmtest::ReadFile(shot), first);
}

TEST(Script, FindsObjectsByNameAndWritesTheSceneTree) {
    lmtest::TempDir dir;
    // One dump is written while the toast is up, the other once it has gone, so the two can be
    // compared object by object.
    const std::string during = dir / "during.json", after = dir / "after.json";
    const Result r = RunScript(dir,
                               "expect-inactive //Toast\n"
                               "tap //Button\n"
                               "expect-text //Counter Taps: 1\n"
                               "wait-until //Toast active 40\n"
                               "expect-active //Toast\n"
                               "expect-text //Toast/Text Tapped!\n"
                               "dump " + during + "\n"
                               "wait-until //Toast inactive 200\n"
                               "expect-inactive //Toast\n"
                               "dump " + after + "\n");
    ASSERT_EQ(r.code, 0) << r.err;

    const engine::Json tree = ReadDump(during);
    ASSERT_TRUE(tree.contains("scenes")) << lmtest::ReadFile(during);
    std::vector<std::string> scenes;
    for (const auto& s : tree["scenes"]) scenes.push_back(s.value("name", ""));
    // The order counts: DontDestroyOnLoad is listed before the loaded scene.
    EXPECT_EQ(scenes, (std::vector<std::string>{"DontDestroyOnLoad", "Demo"}));

    // Every object: its path is its parent's and its name; the keys a script reads.
    const auto all = Objects(tree);
    // Keeps the loop below from passing on an empty or stunted tree.
    ASSERT_GT(all.size(), 20u);
    for (const auto& o : all) {
        const std::string name = o.json->value("name", "");
        // A root's path is its bare name; a Label under Canvas/Button must have the path
        // Canvas/Button/Label.
        const std::string path = o.parentPath.empty() ? name : o.parentPath + "/" + name;
        EXPECT_EQ(o.json->value("path", ""), path);
        EXPECT_TRUE((*o.json)["active"].is_boolean()) << path;
        EXPECT_TRUE((*o.json)["clickable"].is_boolean()) << path;
        EXPECT_TRUE((*o.json)["children"].is_array()) << path;
    }

    EXPECT_EQ(At(tree, "Canvas/Counter").value("text", ""), "Taps: 1");
    EXPECT_EQ(At(tree, "Canvas/Button/Label").value("text", ""), "Tap me");
    // The text belongs to the Label child. That expect-text on Canvas/Button still finds Tap me is
    // the script driver's search below the object, not a text of the button's own.
    EXPECT_FALSE(At(tree, "Canvas/Button").contains("text"));
    // The button: 560 x 170 canvas units, 560 below the centre of the 1080 x 1920
    // canvas, its centre where `down 540 1520` presses.
    const engine::Json button = At(tree, "Canvas/Button");
    ASSERT_TRUE(button.contains("rect")) << button.dump();
    const std::vector<float> rect = button["rect"].get<std::vector<float>>();
    ASSERT_EQ(rect.size(), 4u);
    // A rect is left, top, width and height in canvas units from the top left. The left edge is
    // the centre 540 less half of 560, so 260; the top is 1520 less half of 170, so 1435.
    EXPECT_NEAR(rect[0], 540 - 280, 0.01);
    EXPECT_NEAR(rect[1], 1520 - 85, 0.01);
    EXPECT_NEAR(rect[2], 560, 0.01);
    EXPECT_NEAR(rect[3], 170, 0.01);
    const std::vector<float> canvas = At(tree, "Canvas")["rect"].get<std::vector<float>>();
    EXPECT_EQ(canvas, (std::vector<float>{0, 0, 1080, 1920}));
    // The stroke is turned by 20 degrees: its rect is the upright box around it.
    const std::vector<float> stroke = At(tree, "Canvas/Stroke")["rect"].get<std::vector<float>>();
    // A w by h rectangle turned by 20 degrees needs a box w * sin 20 + h * cos 20 high, so about a
    // third of its width is added to the height. The check asks for more than 196 units.
    EXPECT_GT(stroke[3], 96 + 100);

    EXPECT_TRUE(button.value("clickable", false));
    EXPECT_TRUE(At(tree, "Canvas/Icons/Home").value("clickable", false));
    // None of these may be offered for tapping, not even the label that lies on a clickable
    // button. The default of true makes a path that is not in the dump fail too.
    for (const char* path : {"Canvas/Counter", "Canvas/Button/Label", "Canvas/Title", "Canvas/Icons/Home/Icon",
                             "Canvas/Toast"})
        EXPECT_FALSE(At(tree, path).value("clickable", true)) << path;
    EXPECT_TRUE(At(tree, "Canvas/Toast").value("active", false));
    EXPECT_TRUE(At(tree, "Canvas/Toast/Text").value("active", false));

    const engine::Json later = ReadDump(after);
    // An inactive object stays in the dump along with its children and their texts. The next test
    // depends on that to find the toast before it has been shown.
    EXPECT_FALSE(At(later, "Canvas/Toast").value("active", true));
    EXPECT_FALSE(At(later, "Canvas/Toast/Text").value("active", true));
    EXPECT_EQ(At(later, "Canvas/Toast/Text").value("text", ""), "Tapped!");
    // Written whole and renamed: nothing is left beside the files.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().extension() == ".json" || e.path().extension() == ".tmp") files.push_back(e.path().filename());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"after.json", "during.json"}));
}

TEST(Script, AScriptWrittenFromADumpPlaysTheScreen) {
    lmtest::TempDir dir;
    const std::string file = dir / "tree.json";
    // Dumped before any tap, so the toast is still inactive and the counter still at its start.
    ASSERT_EQ(RunScript(dir, "dump " + file + "\n").code, 0);
    const engine::Json tree = ReadDump(file);
    const auto all = Objects(tree);

    // The names, found only by what the dump shows.
    std::string button, label, counter, toast, title;
    for (const auto& o : all) {
        const engine::Json& j = *o.json;
        // The button and the toast carry no text of their own to know them by, so each is
        // recognised from its parent's side, by the text of a child.
        for (const auto& c : Members(j, "children")) {
            if (j.value("clickable", false) && c.value("text", "") == "Tap me") {
                button = j.value("name", "");
                label = c.value("name", "");
            }
            if (!j.value("active", true) && c.value("text", "") == "Tapped!") toast = j.value("name", "");
        }
        // Only the prefix is matched, so the search does not depend on the count shown.
        if (j.value("text", "").rfind("Taps: ", 0) == 0) counter = j.value("name", "");
        if (j.value("text", "") == "Lettermaze") title = j.value("name", "");
    }
    // An empty name would turn into the path "//", which the driver rejects with code 5, and hide
    // which object was not found.
    ASSERT_FALSE(button.empty() || label.empty() || counter.empty() || toast.empty() || title.empty());

    const Result r = RunScript(dir,
                               "tap //" + button + "\n"
                               "expect-text //" + counter + " Taps: 1\n"
                               "drag //" + button + " //" + title + "\n"   // released elsewhere: no click
                               "expect-text //" + counter + " Taps: 1\n"
                               "drag //" + button + " //" + label + "\n"   // released on the label: a click
                               "expect-text //" + counter + " Taps: 2\n"
                               "wait-until //" + toast + " active 40\n"
                               "wait-until //" + toast + " inactive 200\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// The codes tell the failures apart: 5 for a malformed line or an object the action cannot use, 4
// for an expectation that does not hold, 3 for a wait that ran out, 6 for a file that cannot be
// written and 2 for an unknown scene. The number after s.txt is the failing line, counted from 1.
TEST(Script, ErrorsNameTheLineAndExitWithTheirCode) {
    struct Case {
        std::string script;
        int code;
        std::string message;
    };
    // The folder does not exist, so writing into it fails.
    const std::string missingDir = "/nonexistent-lettermaze-dir/x.png";
    const std::string missingFolder = "/nonexistent-lettermaze-dir";
    lmtest::TempDir dir;
    const Case cases[] = {
        {"frames 1\njump 3\n", 5, "s.txt:2: unknown action 'jump'"},
        {"tap Canvas/Nowhere\n", 5, "s.txt:1: tap: no object at 'Canvas/Nowhere'"},
        {"tap Canvas/Toast\n", 5, "'Canvas/Toast' is not active"},
        {"drag Canvas/Button Canvas/Nowhere\n", 5, "no object at 'Canvas/Nowhere'"},
        {"expect-text Canvas/Nowhere x\n", 5, "no object at 'Canvas/Nowhere'"},
        {"expect-text Canvas/Counter Taps: 7\n", 4, "shows \"Taps: 0\", not \"Taps: 7\""},
        {"frames 2\nwait-until Canvas/Toast active 10\n", 3, "s.txt:2: wait-until: 'Canvas/Toast' is not active after 10 frames"},
        {"tap Canvas/Button\nwait-until Canvas/Toast active 10\n", 3, "after 10 frames"},
        {"frames -1\n", 5, "frames needs"},
        {"seconds soon\n", 5, "seconds needs"},
        {"seconds 1e30\n", 5, "s.txt:1: seconds needs a number S from 0 to 1000000000"},
        {"clock +1e30\n", 5, "s.txt:1: clock: the clock moves add up to more than 3155760000 seconds"},
        {"clock +2e9\nclock -1e9\nclock +3e9\n", 5, "s.txt:3: clock: the clock moves add up"},
        {"clock -3.2e9\n", 5, "s.txt:1: clock: the clock moves add up"},
        {"down 1\n", 5, "down needs X Y"},
        {"wait-until Canvas/Toast visible 5\n", 5, "wait-until needs PATH active N"},
        {"wait-until Canvas/Toast clickable 5\n", 3, "s.txt:1: wait-until: 'Canvas/Toast' cannot be tapped after 5 frames"},
        {"quit now\n", 5, "quit takes nothing"},
        {"screenshot shot.jpg\n", 5, "screenshot needs a FILE.png"},
        {"screenshot " + missingDir + "\n", 6, "cannot write '" + missingDir + "'"},
        // Objects by name.
        {"tap //\n", 5, "s.txt:1: tap: the path '//' has an empty name"},
        {"frames 1\nexpect-text //Canvas//Counter x\n", 5, "s.txt:2: expect-text: the path '//Canvas//Counter' has"},
        {"drag //Button //Canvas/\n", 5, "'//Canvas/' has an empty name"},
        {"expect-active ///Toast\n", 5, "empty name"},
        {"tap //Nowhere\n", 5, "tap: no object at '//Nowhere'"},
        {"tap //Toast\n", 5, "'//Toast' is not active"},
        {"expect-text //Button/Nowhere x\n", 5, "no object at '//Button/Nowhere'"},
        {"expect-active //Toast\n", 4, "s.txt:1: expect-active: '//Toast' is not active"},
        {"expect-active //Nowhere\n", 4, "'//Nowhere' answers no object"},
        {"expect-inactive //Button\n", 4, "expect-inactive: '//Button' is active"},
        {"expect-inactive Canvas/Button\n", 4, "'Canvas/Button' is active"},
        {"expect-active\n", 5, "expect-active needs one PATH"},
        {"expect-inactive a b\n", 5, "expect-inactive needs one PATH"},
        {"tap //Button\nwait-until //Toast active 40\nwait-until //Toast inactive 60\n", 3,
         "s.txt:3: wait-until: '//Toast' is still active after 60 frames"},
        {"wait-until //Toast inactive soon\n", 5, "wait-until needs"},
        {"wait-until //Toast inactive -1\n", 5, "wait-until needs"},
        {"wait-until //Toast inactive 2.5\n", 5, "wait-until needs"},
        {"wait-until //Toast inactive\n", 5, "wait-until needs"},
        {"dump\n", 5, "s.txt:1: dump needs a FILE"},
        {"frames 1\ndump " + missingFolder + "/t.json\n", 6, "s.txt:2: dump: cannot write '" + missingFolder + "/t.json'"},
        {"dump " + dir.Path() + "\n", 6, "dump: cannot write"},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide those after it. The message is
    // looked for as a part of stderr, which lets a case give just the words that matter.
    for (const auto& c : cases) {
        const Result r = RunScript(dir, c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " said: " << r.err;
    }

    // RunScript takes a script's text, so a script file that was never written needs a command
    // line of its own.
    const std::string cmd = std::string(LM_BINARY_DIR) + "/lettermaze --headless --data-dir " + (dir / "d") +
                            " --script " + (dir / "none.txt") + " 2>" + (dir / "err.txt");
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_NE(lmtest::ReadFile(dir / "err.txt").find("cannot read the script"), std::string::npos);
    EXPECT_EQ(RunScript(dir, "frames 1\n", "--scene NoSuchScene").code, 2);

    // A dump that cannot be written stops the script before anything runs.
    const std::string early = dir / "early.png";
    const Result r = RunScript(dir, "screenshot " + early + "\ndump " + missingFolder + "/t.json\n");
    EXPECT_EQ(r.code, 6) << r.err;
    EXPECT_FALSE(std::filesystem::exists(early));
}

}  // namespace
