-- Level 10: the agenda kept in step with each doctor's Google calendar.

-- A doctor's Google settings: the right to synchronise (an administrator's),
-- the right to synchronise every doctor, the Google account (its primary
-- calendar is the one synchronised), the kinds of entries (0 appointments
-- only, 1 all), the suggestions at start and exit, whether a synchronisation
-- may delete agenda rows whose event was deleted on Google, and the refresh
-- token of the account's last authorization, sealed by each workstation that
-- obtained one (never in clear). No password and no access token is kept.
ALTER TABLE Doctor ADD COLUMN CanGoogleSync SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD COLUMN CanGoogleSyncAllUsers SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD COLUMN GoogleSyncAccount VARCHAR(50);
ALTER TABLE Doctor ADD COLUMN GoogleSyncMode NUMERIC(11, 0) DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD COLUMN GoogleSyncAtStart SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD COLUMN GoogleSyncAtExit SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD COLUMN GoogleSyncAllowDelete SMALLINT DEFAULT 1 NOT NULL;
ALTER TABLE Doctor ADD COLUMN GoogleSyncRefreshToken TEXT;

-- An appointment's hours ("hh:mm"; both blank: the whole day) and the id of
-- the Google event it is kept in step with (blank: none yet).
ALTER TABLE Ajenda ADD COLUMN ATimeFrom VARCHAR(5);
ALTER TABLE Ajenda ADD COLUMN ATimeUpTo VARCHAR(5);
ALTER TABLE Ajenda ADD COLUMN AGoogleId VARCHAR(1024);
CREATE INDEX Ajenda_Google ON Ajenda (DoctorID, AGoogleId);

-- One row per synchronisation run: when and for whom it ran, its mode
-- (1 synchronise, 2 initialise, 3 clone), who started it (1 the timer,
-- 2 a person), its result (1 running, 2 completed, 3 not completed), its
-- kinds of entries, the closing message and the summary. LSession names the
-- session of the run's holder, so a run left "running" by a program that died
-- can be told from one that still runs on another workstation.
CREATE TABLE GoogleSyncLog (
    LId INTEGER PRIMARY KEY AUTOINCREMENT,
    LDateFrom VARCHAR(23),
    LTimeFrom VARCHAR(8),
    LDateUpTo VARCHAR(23),
    LTimeUpTo VARCHAR(8),
    LUserId NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    LTypeId NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    LKindId NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    LResultId NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    LSyncMode NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    LMessage VARCHAR(200),
    LInfo TEXT,
    LSession VARCHAR(200)
);
CREATE INDEX GoogleSyncLog_User ON GoogleSyncLog (LUserId, LResultId, LDateUpTo);

-- The practice's synchronisation service, one row (ID 1): the schedule of
-- the timed service (type 1 at times of day, 2 every period; the three times
-- "hh:mm"; the period code 1 to 5) and the running flags: a run in progress
-- somewhere (with its holder's session and its start, so a stale flag is
-- known by its age and its dead holder) and a service window open somewhere.
CREATE TABLE GoogleSyncSettings (
    ID INTEGER NOT NULL PRIMARY KEY,
    GoogleSyncType NUMERIC(11, 0) DEFAULT 1 NOT NULL,
    GoogleSyncTime1 VARCHAR(5),
    GoogleSyncTime2 VARCHAR(5),
    GoogleSyncTime3 VARCHAR(5),
    GoogleSyncPeriod NUMERIC(11, 0) DEFAULT 1 NOT NULL,
    GoogleSyncRunning SMALLINT DEFAULT 0 NOT NULL,
    GoogleSyncRunSession VARCHAR(200),
    GoogleSyncRunSince VARCHAR(23),
    GoogleToolRunning SMALLINT DEFAULT 0 NOT NULL
);
INSERT INTO GoogleSyncSettings (ID, GoogleSyncType, GoogleSyncTime1, GoogleSyncTime2, GoogleSyncTime3, GoogleSyncPeriod)
    VALUES (1, 1, '', '', '', 1);
