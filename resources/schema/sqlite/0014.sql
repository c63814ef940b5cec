-- Level 14: SMS messaging.
--
-- SMSLogSQL holds one row per message the program sent through the SMS
-- provider: the row is written before the provider is asked and completed
-- with the provider's message id and cost once the message is accepted;
-- later delivery reports rewrite its status columns. Dates are the stored
-- 23-character texts with a zero time; times are hh:mm.

CREATE TABLE SMSLogSQL (
    SID INTEGER PRIMARY KEY AUTOINCREMENT,
    SMessageID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    SStatusID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    SSendDate VARCHAR(23),
    SSendTime VARCHAR(5),
    SFlagID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    SLUpdDate VARCHAR(23),
    SLUpdTime VARCHAR(5),
    SDelivDate VARCHAR(23),
    SDelivTime VARCHAR(5),
    SCost NUMERIC(8, 2) DEFAULT 0 NOT NULL,
    SOrigin VARCHAR(15),
    SRecipient VARCHAR(50),
    SPhone VARCHAR(25),
    SMessage TEXT,
    SUserID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    SLinkID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    SLinkRecID NUMERIC(11, 0) DEFAULT 0 NOT NULL
);
CREATE INDEX SMSLogSQL_Sent ON SMSLogSQL (SSendDate, SID);
CREATE INDEX SMSLogSQL_Status ON SMSLogSQL (SStatusID);
CREATE INDEX SMSLogSQL_Message ON SMSLogSQL (SMessageID);

-- The practice's SMS settings, one row: the originator shown to recipients,
-- whether every doctor keeps personal preset texts (SMSUserCom 1), the
-- appointment notification comment, and the provider: its https address,
-- web site name and account page, and the account's user name. The account's
-- password is kept sealed on each workstation, never here.
CREATE TABLE SMSSettings (
    SMSOrigin VARCHAR(15),
    SMSUserCom SMALLINT DEFAULT 0 NOT NULL,
    SMSAjCom VARCHAR(200),
    SMSApiHost VARCHAR(250),
    SMSSiteName VARCHAR(100),
    SMSUserPage VARCHAR(250),
    SMSApiUser VARCHAR(50)
);
INSERT INTO SMSSettings (SMSOrigin, SMSUserCom, SMSAjCom, SMSApiHost, SMSSiteName, SMSUserPage, SMSApiUser)
    VALUES ('', 0, '', '', '', '', '');

-- A doctor's SMS rights, granted by an administrator (deny by default), and
-- the doctor's own mobile number, the originator "my number".
ALTER TABLE Doctor ADD SMSCanSend SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD SMSOnlyInternal SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD SMSOnlySpecific SMALLINT DEFAULT 0 NOT NULL;
ALTER TABLE Doctor ADD SMSNumbers TEXT;
ALTER TABLE Doctor ADD Mobile VARCHAR(15);

-- History entries the send dialog writes for a linked record (LinkID: what
-- the record is, 1 a patient; FCompanyID: its code).
CREATE TABLE FollowUp (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    LinkID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    FCompanyID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    FDate VARCHAR(23),
    FComment TEXT,
    FSalesmanID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    FStatusID NUMERIC(11, 0) DEFAULT 0 NOT NULL
);
CREATE INDEX FollowUp_Link ON FollowUp (LinkID, FCompanyID);
