#pragma once

namespace web {

/// The number after "NAME=" in the page's query ("?seed=3&bench=300"), or `fallback` when the
/// query has none or it is not a plain decimal number.
double QueryNumber(const char* name, double fallback);

/// The page's bench entry ("?seed=N&bench=SECONDS"): the seeded game played by the autoplay bot
/// for SECONDS of game time at 60 frames a second without drawing, exactly as the desktop's
/// `--headless --autoplay --seconds SECONDS --seed N` plays it: from the first frame on, with the
/// desktop's headless screen size, in a data folder of its own that starts empty (no real frame
/// and no stored save touches it). The page gets the result through Module.onBenchDone as JSON:
/// {"frameMs": mean cost of a frame, "wallMs": the whole run from before the engine was made,
/// "frames": n, "stats": the run's figures, "first": {frameMs, wallMs, stats}}. The game is
/// played twice, each time from the start in a new engine: the first lets the browser optimise
/// the module's hot code ("first" reports it), the second is the one measured.

/// The bench's game seconds asked for by the page's address, or 0 for a normal visit.
double BenchSeconds();
/// Runs the bench to its end and reports it to the page. Call instead of starting the game.
void RunBench(double seconds);

}  // namespace web
