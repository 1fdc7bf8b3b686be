#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! CREATE INDEX: the index's table, kind, key expressions and options.
struct CreateIndexInfo : public CreateInfo {
	//! Empty catalog and schema.
	CreateIndexInfo();
	//! The schema and the index fields of other, no expressions; the other
	//! base fields keep their defaults.
	CreateIndexInfo(const CreateIndexInfo &other);
	~CreateIndexInfo() override;

	//! The indexed table.
	std::string table;
	//! The index's name.
	std::string name;
	case_insensitive_map_t<Value> options;
	//! The registered name of the index kind; "ART" for the built-in one.
	std::string index_type_name;
	IndexConstraintType constraint_type;
	vector<column_t> column_ids;
	//! Key expressions for the index binder; neither persisted nor printed.
	vector<unique_ptr<ParsedExpression>> expressions;
	//! Key expressions as parsed.
	vector<unique_ptr<ParsedExpression>> parsed_expressions;
	vector<LogicalType> scan_types;
	vector<std::string> names;

public:
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
	//! One text per parsed expression, the table qualification removed; a
	//! key that is not a plain column is parenthesised.
	vector<std::string> ExpressionsToList() const;
	std::string ExpressionsToString() const;
};

} // namespace vellum
