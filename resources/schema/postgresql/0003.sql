-- Level 3: a row lock names the session that holds it (the holder's process on
-- SQLite, its server session on PostgreSQL), so the locks of a workstation
-- that died can be told from live ones and released.
ALTER TABLE VELTOLOCKS ADD COLUMN OL_Session VARCHAR(200);
