/*
 * Turns the command line into an Options value or one line of error. The parser walks the
 * arguments once, handles the flags without a value itself and looks the others up in a table that
 * maps each name to a setter. A setter checks its text where needed, stores the result and returns
 * an empty string when content. The first error ends the walk, so the options are then only partly
 * filled and a caller must look at the error first.
 */
#include "options.hpp"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

#include "eng/log.hpp"

namespace app {

namespace {
// True only when the whole text is a number that fits T: "12px" stops at the p, and empty text or
// overflow sets `ec`. Spaces and a leading plus are refused too. `out` may have changed even on
// false: "12px" leaves 12 in it.
template <class T>
bool wholeNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// The largest side the renderer makes a screen of; beyond it a frame costs seconds and gigabytes.
constexpr int kMostPixelsASide = 8192;
// Frames are counted in an int by the loop.
constexpr long long kMostFrames = 2147483647;

// Empty when good, else why not.
std::string parseSize(const std::string& v, Options& o) {
    auto x = v.find('x');
    // For "640x960" x is 3, so the parts are "640" and "960". A second x, as in "640x960x2", stays
    // in the height and fails there. A minus sign parses for an int, hence the tests against 1.
    if (x == std::string::npos || !wholeNumber(v.substr(0, x), o.width) || !wholeNumber(v.substr(x + 1), o.height) ||
        o.width < 1 || o.height < 1)
        return "--size wants WIDTHxHEIGHT in pixels, such as 640x960, not \"" + eng::shownInLog(v) + "\"";
    if (o.width > kMostPixelsASide || o.height > kMostPixelsASide)
        return "--size is at most " + std::to_string(kMostPixelsASide) + "x" + std::to_string(kMostPixelsASide) +
               " pixels, not " + eng::shownInLog(v);
    return {};
}

using Setter = std::function<std::string(const std::string&, Options&)>;

// Built on the first call and the same map on each later one, so parseOptions may compare an
// iterator from one call with end() from another.
const std::map<std::string, Setter>& valueFlags() {
    static const std::map<std::string, Setter> flags = {
        {"--frames", [](const std::string& v, Options& o) -> std::string {
             // 0 is refused because it stands for no limit in Options; the upper bound keeps
             // main's cast to int exact.
             if (!wholeNumber(v, o.frames) || o.frames < 1 || o.frames > kMostFrames)
                 return "--frames wants a whole number from 1 to " + std::to_string(kMostFrames) + ", not \"" + eng::shownInLog(v) + "\"";
             return {};
         }},
        {"--screenshot", [](const std::string& v, Options& o) { o.screenshot = v; return std::string(); }},
        {"--size", parseSize},
        {"--data-dir", [](const std::string& v, Options& o) { o.dataDir = v; return std::string(); }},
        {"--seed", [](const std::string& v, Options& o) -> std::string {
             if (!wholeNumber(v, o.seed)) return "--seed wants a whole number from 0, not \"" + v + "\"";
             // The seed's default is 1, so without this "--seed 1" could not be told from no flag
             // at all.
             o.seedGiven = true;
             return {};
         }},
        {"--settings", [](const std::string& v, Options& o) -> std::string {
             std::error_code ec;
             if (!std::filesystem::is_regular_file(v, ec)) return "--settings: no such file " + v;
             o.settings = v;
             return {};
         }},
        {"--device", [](const std::string& v, Options& o) -> std::string {
             if (v != "android" && v != "ios" && v != "desktop") return "--device wants android, ios or desktop, not \"" + v + "\"";
             o.device = v;
             return {};
         }},
        {"--record", [](const std::string& v, Options& o) { o.record = v; return std::string(); }},
        {"--replay", [](const std::string& v, Options& o) { o.replay = v; return std::string(); }},
        {"--trace", [](const std::string& v, Options& o) { o.trace = v; return std::string(); }},
        {"--autoplay", [](const std::string& v, Options& o) { o.autoplay = v; return std::string(); }},
        {"--jobs", [](const std::string& v, Options& o) -> std::string {
             if (!wholeNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256) return "--jobs wants a whole number from 1 to 256, not \"" + v + "\"";
             return {};
         }},
        {"--minutes", [](const std::string& v, Options& o) -> std::string {
             char* end = nullptr;
             o.minutes = std::strtod(v.c_str(), &end);
             // strtod stops at the first character it cannot use, so `end` must reach the end of
             // the text. The form !(x > 0) also catches NaN, which x <= 0 would let through.
             if (end != v.c_str() + v.size() || !(o.minutes > 0) || o.minutes > 100000) return "--minutes wants a number of game minutes above 0, not \"" + v + "\"";
             return {};
         }},
        {"--stats", [](const std::string& v, Options& o) { o.stats = v; return std::string(); }},
        {"--profile", [](const std::string& v, Options& o) { o.profile = v; return std::string(); }},
    };
    return flags;
}
}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i], value;
        bool inlineValue = false;
        // Splits at the first '=', so "--stats=a=b" gives the value "a=b".
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        // Parsing goes on, so a bad flag after --help is still reported.
        if (flag == "--help" || flag == "-h") {
            out.options.help = true;
            continue;
        }
        // With a value, as in "--headless=1", the flag falls through to the table, which does not
        // hold it, and is refused as unknown.
        if (flag == "--headless" && !inlineValue) {
            out.options.headless = true;
            continue;
        }
        auto it = valueFlags().find(flag);
        if (it == valueFlags().end()) {
            out.error = "unknown flag \"" + eng::shownInLog(args[i]) + "\" (see --help)";
            return out;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                out.error = flag + " needs a value (see --help)";
                return out;
            }
            // Steps over the value so that the loop does not read it as the next flag.
            value = args[++i];
        }
        // Covers both "--trace=" and an empty next argument, so no setter is handed empty text.
        if (value.empty()) {
            out.error = flag + " needs a value (see --help)";
            return out;
        }
        out.error = it->second(value, out.options);
        if (!out.error.empty()) return out;
    }
    return out;
}

// The defaults named here are set elsewhere: the sizes in main's configFrom, the limit of 8 jobs
// in defaultJobs. A change there needs one here.
std::string usage() {
    return "usage: mipotafu [flags]\n"
           "  --help              this text\n"
           "  --headless          no window: a virtual clock and an offscreen screen\n"
           "  --frames N          stop after N frames (default: run until the game ends)\n"
           "  --screenshot FILE   write a PNG of the screen after the last frame\n"
           "  --size WxH          window or offscreen size in pixels (default 480x720, headless 320x480)\n"
           "  --data-dir DIR      documents directory (app.db); the temporary directory is DIR/tmp\n"
           "  --seed N            seed of the random source (default: a new one at each launch, or\n"
           "                      the replay's \"# seed N\" line; the bot's default is 1)\n"
           "  --settings FILE     settings to use instead of the defaults\n"
           "  --device NAME       android, ios or desktop: what the device facts report\n"
           "  --record FILE       write the input of this run as a replay file\n"
           "  --replay FILE       play the input of a replay file instead of live input\n"
           "  --trace FILE        write what the game did as JSON lines\n"
           "  --autoplay WHAT     headless, a bot plays and prints one JSON line a play: level:1-200,\n"
           "                      level-hard:5, level:1-3,7, timeattack[:N], challenge[:N]\n"
           "  --jobs N            the bot's look-ahead copies at once (default: the cores, at most 8)\n"
           "  --minutes M         the bot plays its list again and again for M minutes of game time\n"
           "  --stats FILE        the bot writes frame cost and memory as a JSON line every 10 game seconds\n"
           "  --profile NAME      how the bot plays: expert (default), casual or novice\n";
}

}  // namespace app
