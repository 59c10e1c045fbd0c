// Ringfall's entry point: parses the command line, starts the engine and the game, runs frames.
// Besides the engine's options it takes the developers' own: the bot, a start level, a screen to
// photograph and a check of the texts on it.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ads/UnAdsManager.h"
#include "bot/Bot.h"
#include "bot/ScreenMoments.h"
#include "bot/TextCheck.h"
#include "platform/app/app.h"
#include "platform/storage/settings.h"
#include "scene/GameSetup.h"
#include "tower/Base.h"
#if RINGFALL_LAB
#include "lab/Lab.h"
#endif

namespace {

const char* kGameUsage =
    "  --bot [die|clumsy]    let the bot play (die: it steers into hazards; clumsy: once a level)\n"
    "  --level N             start at level N (1 = the first), written into the profile\n"
    "  --shot-when SCREEN    with --screenshot: take it when the game shows menu, play, dying, dead,\n"
    "                        chain (four platforms in one fall) or won\n"
    "  --until-level N       stop once level N is won, and print what the rewarded videos did\n"
    "  --store-traffic       at the end, print what the settings store wrote to the disk\n"
    "  --store-journal FILE  record every commit of the settings store in FILE (scripts/kill-test)\n"
    "  --check-texts         after the last frame, list the shown texts that do not fit, show a key or\n"
    "                        read English in another language; such a text fails the run (exit code 4)\n"

#if RINGFALL_LAB
    "  --describe-level N    print level N as the game builds it, as JSON (with --hell K: hell stage K;\n"
    "                        --seed S: the seed of the build)\n"
    "  lab [options]         the level lab: the bot plays every level headless (ringfall lab --help)\n"
#endif
    ;

struct GameOptions {
    bool bot = false;
    bot::Bot::Mode botMode = bot::Bot::Mode::Play;
    int level = 0;  // 0: the profile's own
    std::string shotWhen;
    int untilLevel = 0;
    bool storeTraffic = false;
    int describeLevel = 0;  // 0: play
    int hell = 0;
    bool checkTexts = false;
};

// Takes the game's own options out of argv; false with a message on a bad one.
bool TakeGameOptions(std::vector<const char*>& args, GameOptions& g, std::string& error) {
    std::vector<const char*> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--bot") {
            g.bot = true;
            if (hasValue && std::string(args[i + 1]) == "die") {
                g.botMode = bot::Bot::Mode::Die;
                ++i;
            } else if (hasValue && std::string(args[i + 1]) == "clumsy") {
                g.botMode = bot::Bot::Mode::Clumsy;
                ++i;
            }
        } else if (a == "--level") {
            int n = 0;
            std::string v = hasValue ? args[++i] : "";
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 1) return error = "--level needs a level number, not " + v, false;
            g.level = n;
        } else if (a == "--until-level") {
            int n = 0;
            std::string v = hasValue ? args[++i] : "";
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 1)
                return error = "--until-level needs a level number, not " + v, false;
            g.untilLevel = n;
        } else if (a == "--store-journal") {
            if (!hasValue) return error = "--store-journal needs a file", false;
            engine::Settings::SetJournalFile(args[++i]);
        } else if (a == "--describe-level" || a == "--hell") {
            int n = 0;
            std::string v = hasValue ? args[++i] : "";
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < (a == "--hell" ? 0 : 1))
                return error = a + " needs a number, not " + v, false;
            (a == "--hell" ? g.hell : g.describeLevel) = n;
        } else if (a == "--store-traffic") {
            g.storeTraffic = true;
        } else if (a == "--check-texts") {
            g.checkTexts = true;
        } else if (a == "--shot-when") {
            g.shotWhen = hasValue ? args[++i] : "";
            if (!bot::ScreenMoment().Set(g.shotWhen))
                return error = "--shot-when needs one of " + std::string(bot::ScreenMoment::Names()), false;
        } else {
            rest.push_back(args[i]);
        }
    }
    args = rest;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#if RINGFALL_LAB
    if (argc > 1 && std::string(argv[1]) == "lab") return lab::RunLab(std::vector<std::string>(argv + 2, argv + argc), argv[0]);
#endif
    std::vector<const char*> args(argv, argv + argc);
    GameOptions game;
    engine::AppOptions options;
    std::string error;
    if (!TakeGameOptions(args, game, error) ||
        !engine::ParseCommandLine(int(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "ringfall: %s\n%s%s", error.c_str(), engine::Usage().c_str(), kGameUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s%s", engine::Usage().c_str(), kGameUsage);
        return 0;
    }
#if RINGFALL_LAB
    if (game.describeLevel > 0) return lab::DescribeLevel(game.describeLevel, game.hell, options.seed.value_or(1), argv[0]);
#endif
    std::unique_ptr<bot::Bot> player;
    if (game.bot) player = std::make_unique<bot::Bot>(game.botMode);
    bot::ScreenMoment moment;
    if (!game.shotWhen.empty()) {
        moment.Set(game.shotWhen);
        moment.Install();
        if (options.frames < 0 || options.frames == 60) options.frames = 60 * 180;  // a time limit
    }
    auto startLevel = [&] {
        if (game.level > 0) engine::Settings::SetInt("currentLevel", game.level - 1);
    };
    if (game.untilLevel > 0) {
        if (options.frames == -1 && options.headless) options.frames = 60 * 60 * 60;  // an hour of play at most
        engine::App::Get().afterFrame = [&] {
            if (game::Base::currentLevel >= game.untilLevel) engine::App::Get().RequestQuit();
        };
    }
    if (!game::OpenGame(argc > 0 ? argv[0] : "ringfall", options, startLevel)) return 2;
    engine::App& app = engine::App::Get();
    int code = app.Run();
    if (game.checkTexts) {
        const std::vector<std::string> faults = bot::CheckShownTexts();
        for (const std::string& f : faults) std::fprintf(stderr, "text: %s\n", f.c_str());
        if (!faults.empty() && code == 0) code = 4;
    }
    app.Close();
    if (game.untilLevel > 0) {
        const game::RewardedCounts& v = game::RewardedAds::counts;
        std::printf("level reached %d; rewarded videos: %d shown, %d watched to the end, %d closed early, %d failed, "
                    "%d rewards granted\n",
                    game::Base::currentLevel + 1, v.shown, v.completed, v.skipped, v.failed, v.granted);
    }
    if (game.storeTraffic) {
        engine::SettingsBackend::Traffic t = engine::Settings::Backend().traffic();
        std::printf("settings store: %llu writes, %llu bytes\n", static_cast<unsigned long long>(t.writes),
                    static_cast<unsigned long long>(t.bytes));
    }
    if (!game.shotWhen.empty() && !moment.reached()) {
        std::fprintf(stderr, "ringfall: the game never showed the %s screen\n", game.shotWhen.c_str());
        return 3;
    }
    return code;
}
