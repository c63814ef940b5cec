-- Level 17: no change of the schema at this level.

UPDATE Version SET LastUpdate = LastUpdate;
