/*
 * Turns the argument list into one Options value or a one-line error. parseOptions sets the
 * defaults that depend on the machine or on parsing, then goes through the arguments from left to
 * right. It handles --help and --hard itself and finds the other flags in a table of setters, each
 * of which stores its value and returns an empty string or a complaint. The first complaint ends
 * the parse; rules that involve several flags are checked once all arguments are in.
 */
#include "options.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "number_list.hpp"

namespace levelcheck {
namespace {

// Keeps levels within an int, to which run() casts them, and matches the range parsePlayLine
// accepts.
constexpr std::uint64_t MAX_LEVEL = 1'000'000;

// The number must use up the whole text: "8" is read, while "", "+8" and "8x" give nothing.
std::optional<long> wholeNumber(const std::string& v) {
    long n = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return n;
}

using Setter = std::function<std::string(const std::string&, Options&)>;

// Built on the first call and shared afterwards. Setters with several returns spell out
// std::string because a return type cannot be deduced from `return {}`.
const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table{
        {"--binary", [](const std::string& v, Options& o) { o.binary = v; return std::string(); }},
        {"--out", [](const std::string& v, Options& o) { o.out = v; return std::string(); }},
        {"--build", [](const std::string& v, Options& o) { o.build = v; return std::string(); }},
        {"--from", [](const std::string& v, Options& o) { o.from = v; return std::string(); }},
        {"--levels",
         [](const std::string& v, Options& o) -> std::string {
             // Levels start at 1, while seeds below may be 0.
             auto list = parseNumberList(v, 1);
             if (!list.error.empty()) return "--levels " + list.error;
             for (auto level : list.values)
                 if (level > MAX_LEVEL) return "--levels: level " + std::to_string(level) + " is out of range";
             o.levels = list.values;
             o.levelsText = v;
             // Tells a typed list from the default one; rebuild() filters plays by level only when
             // this is set.
             o.levelsGiven = true;
             return {};
         }},
        {"--seeds",
         [](const std::string& v, Options& o) -> std::string {
             auto list = parseNumberList(v, 0);
             if (!list.error.empty()) return "--seeds " + list.error;
             o.seeds = list.values;
             o.seedsGiven = true;
             return {};
         }},
        {"--profiles",
         [](const std::string& v, Options& o) -> std::string {
             // A repeated --profiles replaces the earlier list instead of adding to it.
             o.profiles.clear();
             std::size_t start = 0;
             while (start <= v.size()) {
                 // Without a further comma this is the end of the text, so start moves past it and
                 // the loop ends. "expert," still gives an empty last name, which is refused.
                 const auto comma = std::min(v.find(',', start), v.size());
                 const std::string name = v.substr(start, comma - start);
                 // Only a to z pass, so "Expert" and a name after a space are refused.
                 const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
                 if (!word) return "--profiles wants names such as expert,casual,novice, not \"" + v + "\"";
                 // A name given twice is kept once; otherwise run() would play each of its levels
                 // and seeds twice.
                 if (std::find(o.profiles.begin(), o.profiles.end(), name) == o.profiles.end()) o.profiles.push_back(name);
                 start = comma + 1;
             }
             return {};
         }},
        {"--jobs",
         [](const std::string& v, Options& o) -> std::string {
             const auto n = wholeNumber(v);
             // The upper bound also keeps the cast to int exact.
             if (!n || *n < 1 || *n > 1024) return "--jobs wants a whole number from 1 to 1024, not \"" + v + "\"";
             o.jobs = static_cast<int>(*n);
             return {};
         }},
        {"--timeout",
         [](const std::string& v, Options& o) -> std::string {
             const auto n = wholeNumber(v);
             if (!n || *n < 0) return "--timeout wants whole seconds from 0 (0: no limit), not \"" + v + "\"";
             o.timeoutSeconds = static_cast<double>(*n);
             return {};
         }},
    };
    return table;
}

// When this returns empty, there is an output directory and exactly one of --from and --binary,
// which main() relies on to choose between running and rebuilding.
std::string check(const Options& o) {
    if (o.out.empty()) return "--out DIR is needed";
    if (o.from.empty() && o.binary.empty()) return "--binary PATH is needed (or --from FILE to rebuild a report)";
    if (!o.from.empty() && !o.binary.empty()) return "--from rebuilds a report without running: leave out --binary";
    return {};
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args, unsigned cores) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // hardware_concurrency may report 0 when the count is unknown, which gives one job, as a
    // single core does; 8 cores give 7.
    o.jobs = cores > 1 ? static_cast<int>(cores - 1) : 1;
    // The default text goes through the same parser as a typed one, but levelsGiven stays false.
    o.levels = parseNumberList(o.levelsText, 1).values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        // Cut at the first '=', so "--build=a=b" has the value "a=b". "--build=" carries an empty
        // value, which still counts as given, so the next argument is not used up.
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.erase(eq);
        }
        // Returns before check(), so --help needs no other flags. Written with "=value", it and
        // --hard fall through to the table and are reported as unknown.
        if ((flag == "--help" || flag == "-h") && !value) {
            o.help = true;
            return parsed;
        }
        if (flag == "--hard" && !value) {
            o.hard = o.hardGiven = true;
            continue;
        }
        const auto it = setters().find(flag);
        if (it == setters().end()) {
            parsed.error = "unknown flag \"" + flag + "\" (see --help)";
            return parsed;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                parsed.error = flag + " wants a value";
                return parsed;
            }
            // The next argument is taken as the value whatever it looks like, and the increment
            // keeps it from being read as a flag.
            value = args[++i];
        }
        // Setters overwrite, so the last of several equal flags counts.
        parsed.error = it->second(*value, o);
        if (!parsed.error.empty()) return parsed;
    }
    // Only now, because flags may come in any order.
    parsed.error = check(o);
    return parsed;
}

std::string usage() {
    return "Usage: levelcheck --binary PATH [--build TEXT] --out DIR [--levels 1-200] [--seeds 1,2,3] [--profiles LIST]\n"
           "                  [--jobs N] [--hard] [--timeout SECONDS]\n"
           "       levelcheck --from PLAYS.jsonl --out DIR [--levels LIST] [--seeds LIST] [--hard]\n"
           "\n"
           "Plays every level with every seed through the game's --autoplay bot, one child process per level\n"
           "and seed, and writes DIR/plays.jsonl, DIR/run.json, DIR/report.md and DIR/report.png.\n"
           "The stderr of runs that broke is kept in DIR/logs/.\n"
           "\n"
           "  --binary PATH      the game binary\n"
           "  --build TEXT       what the binary was built from (a commit, say), shown in the report\n"
           "  --levels LIST      levels such as 1-200 or 1-3,7,10-12 (default 1-200)\n"
           "  --seeds LIST       seeds, the same way (default 1,2,3)\n"
           "  --profiles LIST    the bot's player profiles, such as expert,casual,novice (default: expert);\n"
           "                     the report then has figures per profile and a chart each\n"
           "  --jobs N           children at once (default: the cores less one)\n"
           "  --hard             play the hard variant of each level\n"
           "  --timeout SECONDS  wall time a child may take before it is killed (default 1800; 0: no limit)\n"
           "  --out DIR          where the files go (made if missing)\n"
           "  --from FILE        rebuild the report from a plays.jsonl without running; --levels and --seeds\n"
           "                     then pick from its plays\n"
           "\n"
           "Exit status: 0 when every run finished cleanly, 1 when a run broke or the run was interrupted,\n"
           "2 for a bad command line or a file that cannot be read or written.\n";
}

}  // namespace levelcheck
