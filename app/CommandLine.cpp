/*
 * Turns a list of arguments into an Options value with the CLI11 library, and makes the help text
 * from the same definitions. Table binds each option to a field of the Options it is given, so
 * parsing writes straight into that object, after the validators at the top have accepted or
 * tidied the text. ParseOptions runs the parse, turns the library's exceptions into one error line
 * and then settles the values that depend on several options. Usage builds the table only to print
 * it.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace app {
namespace {

// Whole numbers are read as decimals, as a player types them: the library's own reading would
// take "010" as octal and "0x10" as hexadecimal.
const CLI::Validator kDecimal(
    [](std::string& v) -> std::string {
      // An offset of 1 steps over a leading minus, so both an empty text and a lone "-" count as
      // having no digits.
      const size_t digits = v.rfind('-', 0) == 0 ? 1 : 0;
      if (v.size() == digits || v.find_first_not_of("0123456789", digits) != std::string::npos)
        return "'" + v + "' is not a whole number";
      const size_t first = v.find_first_not_of('0', digits);
      // Strips leading zeros in place but keeps one digit: "-007" becomes "-7" and "000" becomes
      // "0". The options attach this with transform, not check, so that the stripped text is what
      // gets converted.
      v.erase(digits, (first == std::string::npos ? v.size() - 1 : first) - digits);
      errno = 0;
      const long long n = std::strtoll(v.c_str(), nullptr, 10);
      if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return "'" + v + "' is out of range (a whole number from -2147483648 to 2147483647)";
      return {};
    },
    "");

const CLI::Validator kFiniteNonNegative(
    [](std::string& v) -> std::string {
      char* end = nullptr;
      const double d = std::strtod(v.c_str(), &end);
      // strtod leaves `end` on the terminator for an empty text, hence the separate test. It also
      // reads "inf" and "nan" as numbers, and turns an overflow such as "1e999" into infinity;
      // isfinite refuses all three.
      if (v.empty() || *end != '\0' || !std::isfinite(d) || d < 0) return "'" + v + "' is not a number of 0 or more";
      return {};
    },
    "");

// An empty path has to be refused here, because ParseOptions takes an empty screenshot path to
// mean that the option was not given.
const CLI::Validator kNotEmpty([](std::string& v) -> std::string { return v.empty() ? "needs a value" : ""; }, "");

// The smallest window that still shows the field's buttons, the largest any screen has.
constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 8192;

// Splits at the first 'x', so "540x960x2" fails on its second half. kDecimal strips zeros from w
// and h, which lets "0540" pass the four-digit limit that is tested after it. Width and height are
// written before the range test, so they may hold refused values when this returns false.
bool ParseSize(const std::string& v, int& width, int& height) {
  const auto x = v.find('x');
  if (x == std::string::npos) return false;
  std::string w = v.substr(0, x), h = v.substr(x + 1);
  if (!kDecimal(w).empty() || !kDecimal(h).empty() || w.size() > 4 || h.size() > 4) return false;
  width = std::atoi(w.c_str());
  height = std::atoi(h.c_str());
  return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

const CLI::Validator kSize(
    [](std::string& v) -> std::string {
      // Parses into scratch numbers, so a refused size leaves the Options alone.
      int w = 0, h = 0;
      return ParseSize(v, w, h) ? "" : "'" + v + "' is not a size from 90x160 to 8192x8192";
    },
    "");

// Ten years at most: the last-seen stamp is whole seconds in 32 bits.
constexpr int kMaxAwayMinutes = 5'256'000;

// The one table of options: parsing, its checks and the --help text all come from here.
std::unique_ptr<CLI::App> Table(Options& o) {
  // The table keeps references into `o`, which must therefore outlive the returned App.
  auto app = std::make_unique<CLI::App>(
      "The idle turret game: a portrait window, or a headless run of the same frames.", "zandor_idle");
  // Removes the library's own help flag, which would end the parse with an exception and clash
  // with the plain -h,--help flag added below.
  app->set_help_flag();
  app->get_formatter()->column_width(22);
  app->get_formatter()->label("OPTIONS", "options");
  // Must come before the options are added, since they take their defaults at that moment. With it
  // "--frames 10 --frames 20" gives 20 instead of an error.
  app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->footer("Without a display, use --headless (or SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software).");

  auto path = [&](const char* name, std::filesystem::path& to, const char* text, const char* help) {
    app->add_option(name, to, help)->option_text(text)->check(kNotEmpty);
  };
  app->add_flag("--headless", o.headless, "run without a window (null renderer), frames as fast as possible");
  app->add_flag("--realtime", o.realtime, "with --headless: pace frames at 60 per second");
  app->add_option("--frames", o.frames, "stop after N frames")
      ->option_text("N")
      ->transform(kDecimal)
      ->check(CLI::Range(0, 2147483647));
  app->add_option("--seconds", o.seconds, "stop after S seconds (game time headless, real time in a window)")
      ->option_text("S")
      ->check(kFiniteNonNegative);
  path("--screenshot", o.screenshot, "PATH",
       "write the last frame as a PNG (default 60 frames); with --headless the\n"
       "last frame is drawn by the software renderer");
  app->add_option("--seed", o.seed, "seed of the random generator")->option_text("N")->transform(kDecimal);
  app->add_option("--scene", o.scene, "game (the turret field, default) or demo (falling circles)")
      ->option_text("NAME")
      ->check(CLI::IsMember({"game", "demo"}));
  path("--data", o.data, "DIR", "persistent data folder (created when missing; it must be writable)");
  path("--content", o.content, "DIR", "folder whose files override the built-in resources");
  path("--stats", o.stats, "PATH", "write a JSON summary of the run at exit");
  path("--series", o.series, "PATH", "write the run's figures as CSV rows, one every 10 s of game time");
  path("--fonts", o.fonts, "DIR", "folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf");
  path("--services", o.services, "PATH", "behaviour of the local ad, attribution and analytics stand-ins (JSON)");
  // The value is optional, so a bare --autoplay is accepted as well as "--autoplay noads".
  app->add_option("--autoplay", o.player,
                  "a bot plays the game through scripted touches (with --stats: its figures);\n"
                  "noads: a player who never watches an advert and declines every offer")
      ->option_text("[noads]")
      ->expected(0, 1)
      ->default_str("all")
      ->check(CLI::IsMember({"all", "noads"}));
  path("--shots", o.shots, "DIR",
       "with --autoplay in a window: the bot saves each picture once into DIR:\n"
       "merge.png (a drag with its label), burst.png (a merge's sparks),\n"
       "popup.png (an offer window), advert.png (an advert on screen),\n"
       "options.png (the options panel), levelup.png and levelup-taken.png\n"
       "(the level-up cards before and after the free pick), blast.png (the\n"
       "destruct stage ready to open), destruct.png (the destruct stage),\n"
       "special.png (a special ball's ring), gear_glide.png (the glide to the\n"
       "gear board) and gear_chain.png (a chain of three or more gears turning)");
  // The upper limit is 10 x 365 x 24 x 60 = 5,256,000 minutes, or 315,360,000 seconds.
  app->add_option("--away", o.away,
                  "move the saved game's last-seen time back MINUTES before starting, as if\n"
                  "the game had been closed that long (try the offline offer with --data)")
      ->option_text("MINUTES")
      ->transform(kDecimal)
      ->check(CLI::Range(0, kMaxAwayMinutes));
  app->add_flag("--sdk-demo", o.sdkDemo, "the demo shows an interstitial and a rewarded video through the SDK");
  app->add_option("--memory-mb", o.memoryMb,
                  "play as a device with MB of memory: below 6500 low quality (no shadows,\n"
                  "no smoothed edges), below 8500 medium (no shadows), else high")
      ->option_text("MB")
      ->transform(kDecimal)
      ->check(CLI::Range(1, 1 << 24));
  // One text fills two fields, hence a function instead of a bound variable. Its result can be
  // ignored because kSize has already accepted the same text.
  app->add_option_function<std::string>(
         "--size", [&o](const std::string& v) { ParseSize(v, o.width, o.height); },
         "the window's size (default 540x960); a landscape window keeps the\nportrait picture in the middle")
      ->option_text("WxH")
      ->check(kSize);
  app->add_flag("--verbose", o.verbose, "also log development detail (money checks, the SDK's chatter)");
  app->add_flag("-h,--help", o.help, "show this text");
  return app;
}

}  // namespace

std::string Usage() {
  Options ignored;
  return Table(ignored)->help();
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  auto app = Table(o);
  // The library takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // ArgumentMismatch derives from ParseError, so its handler has to stand first.
  try {
    app->parse(reversed);
  } catch (const CLI::ArgumentMismatch& e) {
    // The library's own words for a missing value name its internal types.
    const std::string what = e.what();
    // Keeps the text before the first colon, which is the option's name; without a colon the whole
    // message stays.
    error = what.substr(0, what.find(':')) + ": needs a value";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  // The player's name can't tell whether the bot was asked for, because it becomes "all" just
  // below even when the option is absent. The count can.
  o.autoplay = app->count("--autoplay") > 0;
  if (o.player.empty()) o.player = "all";
  // A screenshot is taken of the last frame, so a run with no end given gets one: 60 frames.
  if (!o.screenshot.empty() && o.frames == 0 && o.seconds == 0) o.frames = 60;
  return o;
}

}  // namespace app
