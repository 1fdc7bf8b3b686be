#pragma once

#include "vellum/parser/grammar/expression_nodes.hpp"

// The parse nodes of statements other than queries, and their sub-records.
// Only the records that query syntax also builds exist so far.
namespace vellum_grammar {

//! A column definition of a table or of a table function's result.
struct PNColumnDef {
	PNNodeTag type;
	char *name;
	PNTypeName *type_name;
	PNNode *default_expression;
	PNCollateClause *collation;
	PNList *constraints;
	int category;
	int location;
};

} // namespace vellum_grammar
