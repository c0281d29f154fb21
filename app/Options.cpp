/*
 * Reads the command line by hand into an Options value. ParseOptions looks each argument up in two
 * maps, one of plain flags and one of options with a value, whose functions store the value in the
 * result and say whether it is acceptable. The first bad argument ends the parse with an error
 * text and no result. Usage is a separate literal, so a change to the maps needs a matching change
 * there.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace app {
namespace {

// Reads a whole decimal number and writes `out` only on success. Base 10 makes "010" ten, and
// "12x" is refused because reading stops before the end.
bool ToInt(const std::string& s, int& out) {
  // strtol sets errno on overflow but doesn't clear it, so a value left by an earlier call would
  // make a good number fail.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // An empty text leaves `end` on the terminator, so it needs its own test. Where long has 64 bits
  // the explicit limits catch numbers too big for an int; where it has 32, errno does.
  if (s.empty() || *end != '\0' || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}

bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod accepts "inf" and "nan", and returns infinity on overflow; the finite test refuses them
  // all, so errno isn't needed here.
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// Continuation lines are indented by hand to the column where the descriptions start.
std::string Usage() {
  return "Usage: zandor_idle [options]\n"
         "  --headless         run without a window (null renderer), frames as fast as possible\n"
         "  --realtime         with --headless: pace frames at 60 per second\n"
         "  --frames N         stop after N frames\n"
         "  --seconds S        stop after S seconds (game time headless, real time in a window)\n"
         "  --screenshot PATH  write the last frame as a PNG (default 60 frames); with --headless the\n"
         "                     last frame is drawn by the software renderer\n"
         "  --seed N           seed of the random generator\n"
         "  --scene NAME       game (the turret field, default) or demo (falling circles)\n"
         "  --data DIR         persistent data folder\n"
         "  --content DIR      folder whose files override the built-in resources\n"
         "  --stats PATH       write a JSON summary of the run at exit\n"
         "  --series PATH      write the run's figures as CSV rows, one every 10 s of game time\n"
         "  --fonts DIR        folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf\n"
         "  --services PATH    behaviour of the local ad, attribution and analytics stand-ins (JSON)\n"
         "  --autoplay         a bot plays the game through scripted touches (with --stats: its figures)\n"
         "  --shots DIR        with --autoplay in a window: the bot saves merge.png (a drag with its\n"
         "                     label) and popup.png (an offer window) into DIR\n"
         "  --away MINUTES     move the saved game's last-seen time back MINUTES before starting, as if\n"
         "                     the game had been closed that long (try the offline offer with --data)\n"
         "  --sdk-demo         the demo shows an interstitial and a rewarded video through the SDK\n"
         "  --size WxH         the window's size (default 540x960); a landscape window keeps the\n"
         "                     portrait picture in the middle\n"
         "  --memory-mb MB     play as a device with MB of memory: below 6500 low quality (no shadows,\n"
         "                     no edge smoothing), below 8500 medium (no shadows), else high\n"
         "  --verbose          also log development detail (money checks, the SDK's chatter)\n"
         "  --help             show this text\n"
         "Without a display, use --headless (or SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software).\n";
}

// The functions in both maps write to the local `o` by reference. Some store a value before
// judging it, as "--frames -5" does, but a refusal returns nullopt and `o` is discarded. A
// repeated option overwrites its earlier value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  using Flag = std::function<void()>;
  using Valued = std::function<bool(const std::string&)>;
  const std::map<std::string, Flag> flags = {
      {"--headless", [&] { o.headless = true; }},
      {"--realtime", [&] { o.realtime = true; }},
      {"--sdk-demo", [&] { o.sdkDemo = true; }},
      {"--autoplay", [&] { o.autoplay = true; }},
      {"--verbose", [&] { o.verbose = true; }},
      {"--help", [&] { o.help = true; }},
      {"-h", [&] { o.help = true; }},
  };
  // In the numeric entries the conversion comes first in the && chain, so the range test sees the
  // number just stored, not an old one.
  const std::map<std::string, Valued> valued = {
      {"--frames", [&](const std::string& v) { return ToInt(v, o.frames) && o.frames >= 0; }},
      {"--seconds", [&](const std::string& v) { return ToDouble(v, o.seconds) && o.seconds >= 0; }},
      {"--seed", [&](const std::string& v) { return ToInt(v, o.seed); }},
      {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
      {"--data", [&](const std::string& v) { o.data = v; return !v.empty(); }},
      {"--content", [&](const std::string& v) { o.content = v; return !v.empty(); }},
      {"--stats", [&](const std::string& v) { o.stats = v; return !v.empty(); }},
      {"--series", [&](const std::string& v) { o.series = v; return !v.empty(); }},
      {"--shots", [&](const std::string& v) { o.shots = v; return !v.empty(); }},
      {"--fonts", [&](const std::string& v) { o.fonts = v; return !v.empty(); }},
      {"--scene", [&](const std::string& v) { o.scene = v; return v == "game" || v == "demo"; }},
      {"--services", [&](const std::string& v) { o.services = v; return !v.empty(); }},
      {"--size", [&](const std::string& v) {
         // Splits at the first 'x': "540x960" gives 540 and 960, while "540" has no 'x' and is
         // refused before anything is stored.
         const auto x = v.find('x');
         return x != std::string::npos && ToInt(v.substr(0, x), o.width) && ToInt(v.substr(x + 1), o.height) &&
                o.width >= 90 && o.height >= 160 && o.width <= 8192 && o.height <= 8192;
       }},
      {"--memory-mb", [&](const std::string& v) { return ToInt(v, o.memoryMb) && o.memoryMb > 0; }},
      // Ten years at most: the stamp is whole seconds in 32 bits.
      {"--away", [&](const std::string& v) { return ToInt(v, o.away) && o.away >= 0 && o.away <= 5'256'000; }},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    // Kept apart from the value's emptiness so that "--data=" counts as an empty value and is
    // refused, instead of taking the next argument.
    bool inlineValue = false;
    // Splits names that begin with "--", at the first '=', so "--data=a=b" keeps "a=b" as its
    // value.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    // A flag given a value, such as "--headless=1", skips this branch, isn't found among the
    // valued options and is reported as unknown.
    if (auto f = flags.find(name); f != flags.end() && !inlineValue) {
      f->second();
      continue;
    }
    auto v = valued.find(name);
    if (v == valued.end()) {
      // Quotes the argument as typed, because `name` may have lost its "=value" part.
      error = "unknown option '" + args[i] + "'";
      return std::nullopt;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like and moves the loop past it. That lets
      // "--seed -5" work, but also makes "--data --verbose" use "--verbose" as the folder.
      value = args[++i];
    }
    if (!v->second(value)) {
      error = "bad value '" + value + "' for " + name;
      return std::nullopt;
    }
  }
  // With neither limit set, a screenshot run stops after 60 frames. "--frames 0" counts as not
  // set.
  if (!o.screenshot.empty() && o.frames == 0 && o.seconds == 0) o.frames = 60;
  return o;
}

}  // namespace app
