#include "vellum/catalog/catalog_search_path.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/default/default_schemas.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database_manager.hpp"

namespace vellum {

// ---------------------------------------------------------------------------
// Entries and their text form
// ---------------------------------------------------------------------------

CatalogSearchEntry::CatalogSearchEntry(std::string catalog_p, std::string schema_p)
    : catalog(std::move(catalog_p)), schema(std::move(schema_p)) {}

std::string CatalogSearchEntry::ToString() const {
	if (catalog.empty()) {
		return WriteOptionallyQuoted(schema);
	}
	return WriteOptionallyQuoted(catalog) + "." + WriteOptionallyQuoted(schema);
}

std::string CatalogSearchEntry::WriteOptionallyQuoted(const std::string &input) {
	bool needs_quotes = false;
	for (auto character : input) {
		if (character == ',' || character == '.' || character == '"') {
			needs_quotes = true;
			break;
		}
	}
	if (!needs_quotes) {
		return input;
	}
	return "\"" + StringUtil::Replace(input, "\"", "\"\"") + "\"";
}

std::string CatalogSearchEntry::ListToString(const vector<CatalogSearchEntry> &input) {
	std::string result;
	for (auto &entry : input) {
		if (!result.empty()) {
			result += ",";
		}
		result += entry.ToString();
	}
	return result;
}

CatalogSearchEntry CatalogSearchEntry::ParseInternal(const std::string &input, idx_t &idx) {
	std::string current;
	std::string first;
	std::string second;
	idx_t names = 0;

	// Ends the name being read; throws for an empty name and for a third name.
	auto end_name = [&]() {
		if (current.empty()) {
			throw ParserException("Unexpected dot - empty CatalogSearchEntry");
		}
		if (names == 0) {
			first = std::move(current);
		} else if (names == 1) {
			second = std::move(current);
		} else {
			throw ParserException("Too many dots - expected [schema] or [catalog.schema] for CatalogSearchEntry");
		}
		names++;
		current.clear();
	};

	bool quoted = false;
	for (; idx < input.size(); idx++) {
		auto character = input[idx];
		if (quoted) {
			if (character == '"') {
				if (idx + 1 < input.size() && input[idx + 1] == '"') {
					current += '"';
					idx++;
				} else {
					quoted = false;
				}
			} else {
				current += character;
			}
			continue;
		}
		if (character == '"') {
			quoted = true;
		} else if (character == '.') {
			end_name();
		} else if (character == ',') {
			end_name();
			idx++;
			return names == 1 ? CatalogSearchEntry(std::string(), first) : CatalogSearchEntry(first, second);
		} else {
			current += character;
		}
	}
	if (quoted) {
		throw ParserException("Unterminated quote in qualified name!");
	}
	end_name();
	idx = input.size() + 1;
	return names == 1 ? CatalogSearchEntry(std::string(), first) : CatalogSearchEntry(first, second);
}

CatalogSearchEntry CatalogSearchEntry::Parse(const std::string &input) {
	idx_t pos = 0;
	auto result = ParseInternal(input, pos);
	if (pos < input.size()) {
		throw ParserException("Failed to convert entry \"%s\" to CatalogSearchEntry - expected a single entry", input);
	}
	return result;
}

vector<CatalogSearchEntry> CatalogSearchEntry::ParseList(const std::string &input) {
	vector<CatalogSearchEntry> result;
	idx_t pos = 0;
	while (pos < input.size()) {
		result.push_back(ParseInternal(input, pos));
	}
	return result;
}

// ---------------------------------------------------------------------------
// The path
// ---------------------------------------------------------------------------

CatalogSearchPath::CatalogSearchPath(ClientContext &context_p, vector<CatalogSearchEntry> entries)
    : context(context_p) {
	SetPathsInternal(std::move(entries));
}

CatalogSearchPath::CatalogSearchPath(ClientContext &context_p) : CatalogSearchPath(context_p, {}) {}

void CatalogSearchPath::Reset() {
	SetPathsInternal(vector<CatalogSearchEntry>());
}

std::string CatalogSearchPath::GetSetName(CatalogSetPathType set_type) {
	switch (set_type) {
	case CatalogSetPathType::SET_SCHEMA:
		return "SET schema";
	case CatalogSetPathType::SET_SEARCH_PATH:
		return "SET search_path";
	default:
		throw InternalException("Unrecognized CatalogSetPathType");
	}
}

void CatalogSearchPath::Set(vector<CatalogSearchEntry> new_paths, CatalogSetPathType set_type) {
	if (set_type == CatalogSetPathType::SET_SCHEMA && new_paths.size() != 1) {
		throw CatalogException("%s can set only 1 schema. This has %d", GetSetName(set_type),
		                       static_cast<int64_t>(new_paths.size()));
	}
	if (new_paths.empty()) {
		SetPathsInternal(std::move(new_paths));
		return;
	}
	if (set_type == CatalogSetPathType::SET_WITHOUT_VERIFICATION) {
		for (auto &path : new_paths) {
			if (IsInvalidCatalog(path.catalog) || IsInvalidSchema(path.schema)) {
				throw InternalException("SET_WITHOUT_VERIFICATION requires a fully qualified set path");
			}
		}
		SetPathsInternal(std::move(new_paths));
		return;
	}
	for (auto &path : new_paths) {
		auto not_found = [&]() {
			return CatalogException("%s: No catalog + schema named \"%s\" found.", GetSetName(set_type),
			                        path.ToString());
		};
		auto schema_entry = Catalog::GetSchema(context, path.catalog, path.schema, OnEntryNotFound::RETURN_NULL);
		if (schema_entry) {
			if (IsInvalidCatalog(path.catalog)) {
				path.catalog = GetDefault().catalog;
			}
			continue;
		}
		if (!IsInvalidCatalog(path.catalog)) {
			throw not_found();
		}
		// A single name that is no schema may name a database: its default schema.
		auto catalog = Catalog::GetCatalogEntry(context, path.schema);
		if (!catalog) {
			throw not_found();
		}
		auto schema = catalog->GetSchema(context, catalog->GetDefaultSchema(), OnEntryNotFound::RETURN_NULL);
		if (!schema) {
			throw not_found();
		}
		path = CatalogSearchEntry(path.schema, schema->name);
	}
	if (set_type == CatalogSetPathType::SET_SCHEMA) {
		auto &catalog = new_paths[0].catalog;
		if (catalog == "temp" || catalog == "system") {
			throw CatalogException("%s cannot be set to internal schema \"%s\"", GetSetName(set_type), catalog);
		}
	}
	SetPathsInternal(std::move(new_paths));
}

void CatalogSearchPath::Set(CatalogSearchEntry new_value, CatalogSetPathType set_type) {
	vector<CatalogSearchEntry> new_paths{std::move(new_value)};
	Set(std::move(new_paths), set_type);
}

void CatalogSearchPath::SetPathsInternal(vector<CatalogSearchEntry> new_paths) {
	set_paths = std::move(new_paths);
	paths.clear();
	paths.reserve(set_paths.size() + 4);
	paths.emplace_back("temp", "main");
	for (auto &path : set_paths) {
		paths.push_back(path);
	}
	paths.emplace_back(std::string(), "main");
	paths.emplace_back("system", "main");
	paths.emplace_back("system", "pg_catalog");
}

const CatalogSearchEntry &CatalogSearchPath::GetDefault() const {
	D_ASSERT(paths.size() >= 2);
	return paths[1];
}

std::string CatalogSearchPath::GetDefaultSchema(const std::string &catalog) const {
	for (auto &path : paths) {
		if (path.catalog == "temp") {
			continue;
		}
		if (StringUtil::CIEquals(path.catalog, catalog)) {
			return path.schema;
		}
	}
	return "main";
}

std::string CatalogSearchPath::GetDefaultSchema(ClientContext &context_p, const std::string &catalog) const {
	for (auto &path : paths) {
		if (path.catalog == "temp") {
			continue;
		}
		if (StringUtil::CIEquals(path.catalog, catalog)) {
			return path.schema;
		}
	}
	auto catalog_entry = Catalog::GetCatalogEntry(context_p, catalog);
	if (catalog_entry) {
		return catalog_entry->GetDefaultSchema();
	}
	return "main";
}

std::string CatalogSearchPath::GetDefaultCatalog(const std::string &schema) const {
	if (DefaultSchemaGenerator::IsDefaultSchema(schema)) {
		return "system";
	}
	for (auto &path : paths) {
		if (path.catalog == "temp") {
			continue;
		}
		if (StringUtil::CIEquals(path.schema, schema)) {
			return path.catalog;
		}
	}
	return std::string();
}

vector<std::string> CatalogSearchPath::GetCatalogsForSchema(const std::string &schema) const {
	vector<std::string> catalogs;
	if (DefaultSchemaGenerator::IsDefaultSchema(schema)) {
		catalogs.emplace_back("system");
		return catalogs;
	}
	for (auto &path : paths) {
		if (StringUtil::CIEquals(path.schema, schema)) {
			catalogs.push_back(path.catalog);
		}
	}
	return catalogs;
}

vector<std::string> CatalogSearchPath::GetSchemasForCatalog(const std::string &catalog) const {
	vector<std::string> schemas;
	for (auto &path : paths) {
		if (StringUtil::CIEquals(path.catalog, catalog)) {
			schemas.push_back(path.schema);
		}
	}
	return schemas;
}

bool CatalogSearchPath::SchemaInSearchPath(ClientContext &context_p, const std::string &catalog_name,
                                           const std::string &schema_name) const {
	for (auto &path : paths) {
		if (!StringUtil::CIEquals(path.schema, schema_name)) {
			continue;
		}
		if (StringUtil::CIEquals(path.catalog, catalog_name)) {
			return true;
		}
		if (IsInvalidCatalog(path.catalog) &&
		    StringUtil::CIEquals(catalog_name, DatabaseManager::Get(context_p).GetDefaultDatabase(context_p))) {
			return true;
		}
	}
	return false;
}

} // namespace vellum
