// The running flags of the practice's synchronisation service (the one row of
// GoogleSyncSettings): a run in progress somewhere, with its holder's session
// and start, and a service window open somewhere. The timed service starts no
// run while another live run is marked; a mark whose holder has gone, or that
// is older than kStaleRunSeconds, counts as stale and is cleared by the next
// service window that opens. Runs started by hand do not look at the flag.
#pragma once

// Marks this session's run (true) or clears this session's mark (false).
bool VELTOGOOGLESYNC_UPDATESYNCRUNNING(bool running);
bool VELTOGOOGLESYNC_UPDATETOOLRUNNING(bool running);

namespace googlesync {

// A live run of another session (or this one) is marked.
bool ISSYNCRUNNING();
// A stale mark is cleared (a live one of another workstation stays).
bool clearStaleSyncMark();

} // namespace googlesync
