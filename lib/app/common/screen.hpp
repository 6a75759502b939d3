#pragma once
// Screen margins: how far the visible screen reaches beyond the 320 x 480 content area.

namespace app::common::screen {

/// Decided once, at first use: a screen whose pixel height / width is below 1.5 (a tablet) is wide.
bool isWide();
/// Tall screens: (visible content height - 480) / 2, the band above the content area; wide: 0.
double getHeightDiffHalf();
/// Wide screens: (visible content width - 320) / 2; tall: 0.
double getWidthDiffHalf();
/// Width and height of a cover (background, curtain, blocker) centred on the content area that fills the
/// visible screen as it is now: the visible area with a unit to spare on each side, never less than the
/// content area.
double coverWidth();
double coverHeight();
/// The same for a blocker that travels with a panel, which may sit off the centre, slide or be scaled:
/// twice the cover, so that an offset of up to half the screen still leaves no gap.
double blockerWidth();
double blockerHeight();
/// Forget the decision (for tests and for a new engine).
void reset();

}  // namespace app::common::screen
