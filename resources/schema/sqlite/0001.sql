-- Level 1: what the start-up reads before anything else. Statements end with
-- a semicolon at the end of a line.

-- The schema level (Build) and the backup settings; one row.
CREATE TABLE Version (
    Build NUMERIC(11, 0) NOT NULL DEFAULT 0,
    LastUpdate VARCHAR(23),
    BackupDir VARCHAR(250),
    BackupFile VARCHAR(250),
    Options TEXT
);
INSERT INTO Version (Build, LastUpdate, BackupDir, BackupFile) VALUES (0, '', '', '');

-- Advisory row locks; one lock per row of a table.
CREATE TABLE VELTOLOCKS (
    OL_TableName VARCHAR(128) NOT NULL,
    OL_RowId NUMERIC(11, 0) NOT NULL,
    OL_UserId NUMERIC(11, 0) NOT NULL
);
CREATE UNIQUE INDEX VELTOLOCKS_Row ON VELTOLOCKS (OL_TableName, OL_RowId);

-- The program's own record of the backups it took.
CREATE TABLE BackupSet (
    BackupId INTEGER PRIMARY KEY AUTOINCREMENT,
    DatabaseName VARCHAR(128) NOT NULL,
    BackupFile VARCHAR(250),
    BackupStartDate VARCHAR(23),
    BackupFinishDate VARCHAR(23)
);
CREATE INDEX BackupSet_Finish ON BackupSet (DatabaseName, BackupFinishDate);

-- The doctors, the users of the program. S_SCode holds a salted PBKDF2 hash.
CREATE TABLE Doctor (
    BaId INTEGER PRIMARY KEY AUTOINCREMENT,
    BaName VARCHAR(15),
    S_SCode VARCHAR(200),
    S_Level NUMERIC(2, 0) NOT NULL DEFAULT 0
);
