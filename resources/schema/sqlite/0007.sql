-- Level 7: what the backup list shows of each backup besides its file and dates.

ALTER TABLE BackupSet ADD COLUMN BackupName VARCHAR(128);
ALTER TABLE BackupSet ADD COLUMN UserName VARCHAR(128);
ALTER TABLE BackupSet ADD COLUMN BackupSize NUMERIC(15, 0);
