#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

SchemaCatalogEntry::SchemaCatalogEntry(Catalog &catalog, CreateSchemaInfo &info)
    : InCatalogEntry(CatalogType::SCHEMA_ENTRY, catalog, info.schema) {
	internal = info.internal;
	comment = info.comment;
	tags = info.tags;
}

SchemaCatalogEntry::~SchemaCatalogEntry() = default;

unique_ptr<CreateInfo> SchemaCatalogEntry::GetInfo() const {
	auto result = make_uniq<CreateSchemaInfo>();
	result->schema = name;
	result->comment = comment;
	result->tags = tags;
	return std::move(result);
}

std::string SchemaCatalogEntry::ToSQL() const {
	return GetInfo()->ToString();
}

CatalogSetLookupResult SchemaCatalogEntry::LookupEntryDetailed(CatalogTransaction transaction,
                                                               const EntryLookupInfo &lookup_info) {
	CatalogSetLookupResult result;
	result.entry = LookupEntry(transaction, lookup_info);
	result.outcome = result.entry ? CatalogSetLookupOutcome::FOUND : CatalogSetLookupOutcome::DROPPED;
	return result;
}

SimilarCatalogEntry SchemaCatalogEntry::GetSimilarEntry(CatalogTransaction transaction,
                                                        const EntryLookupInfo &lookup_info) {
	SimilarCatalogEntry result;
	Scan(transaction.GetContext(), lookup_info.GetCatalogType(), [&](CatalogEntry &entry) {
		auto score = StringUtil::SimilarityRating(entry.name, lookup_info.GetEntryName());
		if (score > result.score) {
			result.score = score;
			result.name = entry.name;
		}
	});
	return result;
}

CatalogTransaction SchemaCatalogEntry::GetCatalogTransaction(ClientContext &context) {
	return CatalogTransaction(catalog, context);
}

optional_ptr<CatalogEntry> SchemaCatalogEntry::GetEntry(CatalogTransaction transaction, CatalogType type,
                                                        const std::string &entry_name) {
	EntryLookupInfo lookup_info(type, entry_name);
	return LookupEntry(transaction, lookup_info);
}

optional_ptr<CatalogEntry> SchemaCatalogEntry::CreateIndex(ClientContext &context, CreateIndexInfo &info,
                                                           TableCatalogEntry &table) {
	return CreateIndex(GetCatalogTransaction(context), info, table);
}

} // namespace vellum
