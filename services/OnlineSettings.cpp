/*
 * Turns two possible sources, the option's value and the settings file, into at most one parsed
 * address, and builds the online service only when there is one. The option wins outright: once it
 * is given the file is not read, even if the option's address is refused. Every way out without an
 * address yields an empty result, which openBoard turns into nullptr.
 */
#include "services/OnlineSettings.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "services/OnlineGamesService.h"

namespace online {

namespace {
constexpr const char* kLocal = "; the scores stay on this computer";

std::optional<engine::HttpUrl> refusedUnlessValid(const std::string& text, const char* from) {
    std::string why;
    std::optional<engine::HttpUrl> url = engine::parseHttpUrl(text, why);
    if (!url)
        engine::logLine(std::string("Online board: refusing the address '") + text + "' from " +
                        from + ": " + why + kLocal);
    return url;
}
}  // namespace

std::optional<engine::HttpUrl> chooseBoard(const std::optional<std::string>& commandLine,
                                           const std::string& dataDir) {
    std::optional<engine::HttpUrl> url;
    if (commandLine) {
        url = refusedUnlessValid(*commandLine, "--leaderboard-url");
    } else {
        const std::string path = dataDir + "/" + kSettingsFile;
        const std::optional<std::string> text = engine::readFile(path);
        if (!text) return std::nullopt;  // no settings file: no online board
        const engine::JsonParse p = engine::parseJsonBounded(*text, 4);
        // Stays null when the text is not JSON or not an object, so one check below covers both
        // cases and a value of another type.
        const engine::Json* value = nullptr;
        if (p.error.empty() && p.value.is_object()) {
            const auto it = p.value.find("leaderboardUrl");
            if (it == p.value.end()) return std::nullopt;
            value = &*it;
        }
        if (!value || !value->is_string()) {
            // The order matters: the last reason holds only once the first two are ruled out, as
            // with {"leaderboardUrl": 5}.
            const std::string why = !p.error.empty()
                                        ? "not JSON at byte " + std::to_string(p.errorByte)
                                    : !p.value.is_object() ? "not a JSON object"
                                                           : "\"leaderboardUrl\" is not a text";
            engine::logLine(std::string("Online board: ") + kSettingsFile +
                            " in the data folder cannot be read (" + why + ")" + kLocal);
            return std::nullopt;
        }
        // An empty text in the file means no address and is passed over silently; an empty option
        // value does go to the parser.
        if (value->get<std::string>().empty()) return std::nullopt;
        url = refusedUnlessValid(value->get<std::string>(), kSettingsFile);
    }
    if (url) engine::logLine("Online board: scores go to " + url->text());
    return url;
}

std::unique_ptr<GamesServiceClient> openBoard(const std::optional<std::string>& commandLine,
                                              const std::string& dataDir) {
    std::optional<engine::HttpUrl> url = chooseBoard(commandLine, dataDir);
    if (!url) return nullptr;
    return std::make_unique<OnlineGamesService>(*url);
}

}  // namespace online
