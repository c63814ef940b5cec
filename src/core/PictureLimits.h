// How large a picture the program decodes. Qt refuses any picture past 128 MB
// once decoded, and an A4 page scanned at 600 dpi in colour (4960 x 7016, 4
// bytes a pixel once decoded) is 133 MB: the bound is raised to take a colour
// page at 600 dpi, US Legal (5100 x 8400, 163 MB) included, and no more.
#pragma once

inline constexpr int kMaxPictureMegabytes = 192;

// Sets Qt's bound on decoded pictures to kMaxPictureMegabytes; every reader of
// pictures from files calls it before it reads one (it costs nothing after
// the first call).
void allowScannedPictures();
