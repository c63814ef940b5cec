-- Level 17: greek_upper() folds ΐ and ΰ (dialytika with tonos) to Ι and Υ, as
-- it folds ϊ and ϋ. The name index holds greek_upper() forms, so its keys are
-- made again with the function as it is now; a name with ΐ or ΰ is otherwise
-- found by no search.

REINDEX Asthen_NameKey;
