-- Level 20: the upload status of a property's photos. A photo's row keeps
-- when it was marked as uploaded (DUplDate; NULL: it is to be uploaded, as
-- every photo is until it is marked) and by whom (DUplUser).
ALTER TABLE DmPDocs ADD COLUMN DUplDate VARCHAR(23);
ALTER TABLE DmPDocs ADD COLUMN DUplUser INTEGER DEFAULT 0 NOT NULL;
