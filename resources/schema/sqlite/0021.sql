-- Level 21: nothing changes in the embedded database. The server's level
-- counts each session's writes to each table (ChangeStamp), so that a
-- session tells the others' commits; SQLite tells a connection of the other
-- connections' commits itself (PRAGMA data_version).

SELECT 1;
