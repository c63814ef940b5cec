-- Level 20: nothing changes on the server. The embedded database keeps the
-- number of patients by triggers (RowCount), since SQLite counts the rows of
-- a table by reading every entry of an index; the server counts them as
-- before, so that workstations adding patients at once never wait for each
-- other's count.

SELECT 1;
