-- Level 15: plain FTP for one FTP server of the practice settings. The FTP
-- client logs in over TLS only; FTPPlain 1 is an administrator's choice for a
-- server that cannot speak TLS, whose log-in then crosses the network in clear.

ALTER TABLE PracticeSettings ADD COLUMN FTPPlain SMALLINT DEFAULT 0 NOT NULL;
