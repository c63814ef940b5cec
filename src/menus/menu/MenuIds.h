// The one program-wide counter of menu item and accelerator ids: 5000 at start,
// raised before each use (the first id is 5001), never reused or reset.
#pragma once

int VELTOGETNEXTMENUID();
