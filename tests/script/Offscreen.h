#pragma once

// Scripts run without a display: the first Qt part of the script tool to be used starts a
// Qt application on the offscreen platform, which lives until the process ends.
void startOffscreenApplication();
