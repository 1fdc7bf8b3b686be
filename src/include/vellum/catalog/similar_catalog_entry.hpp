#pragma once

#include "vellum/common/optional_ptr.hpp"

#include <string>

namespace vellum {

class SchemaCatalogEntry;

//! The result of a similar-name search: the best-rated name of a catalog set
//! (or of several schemas) for a name that was not found.
struct SimilarCatalogEntry {
	//! The name found; empty when nothing shares a character with the target.
	std::string name;
	//! Its similarity rating, 0 to 1; 0.0 when nothing matched.
	double score = 0.0;
	//! The schema the name was found in; a catalog set leaves it null and the
	//! search over several schemas fills it in.
	optional_ptr<SchemaCatalogEntry> schema;

	bool Found() const { return !name.empty(); }
	//! catalog.schema.name, catalog.name, schema.name or the bare name.
	//! Requires: a schema when either flag is set.
	std::string GetQualifiedName(bool qualify_catalog, bool qualify_schema) const;
};

} // namespace vellum
