-- Level 5: the activity log, one row per action on a record. Rows are only
-- ever inserted; LogDate holds the day (time part 00:00:00.000) and LogTime
-- the clock time, so the rows of one day sort by LogTime.

CREATE TABLE VeltoLog (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    LogDate VARCHAR(23),
    LogTime VARCHAR(8) DEFAULT ' ' NOT NULL,
    Computer VARCHAR(20) DEFAULT ' ' NOT NULL,
    UserID INTEGER DEFAULT 0 NOT NULL,
    ActionID INTEGER DEFAULT 0 NOT NULL,
    TableName VARCHAR(50) DEFAULT ' ' NOT NULL,
    Descr VARCHAR(200) DEFAULT ' ' NOT NULL
);
