#include "vellum/planner/parsed_data/bound_create_table_info.hpp"

#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"

namespace vellum {

BoundCreateTableInfo::BoundCreateTableInfo(SchemaCatalogEntry &schema, unique_ptr<CreateInfo> base)
    : schema(schema), base(std::move(base)) {}

BoundCreateTableInfo::~BoundCreateTableInfo() = default;

CreateTableInfo &BoundCreateTableInfo::Base() {
	return base->Cast<CreateTableInfo>();
}

} // namespace vellum
