#pragma once

#include "vellum/common/enums/cte_materialize.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

class Deserializer;
class SelectStatement;
class Serializer;

//! One entry of a WITH clause: the column aliases, USING KEY targets, defining
//! query and materialization of one common table expression.
struct CommonTableExpressionInfo {
	CommonTableExpressionInfo();
	~CommonTableExpressionInfo();

	vector<std::string> aliases;
	vector<unique_ptr<ParsedExpression>> key_targets;
	unique_ptr<SelectStatement> query;
	CTEMaterialize materialized = CTEMaterialize::CTE_MATERIALIZE_DEFAULT;

	unique_ptr<CommonTableExpressionInfo> Copy() const;

	void Serialize(Serializer &serializer) const;
	static unique_ptr<CommonTableExpressionInfo> Deserialize(Deserializer &deserializer);
};

//! A WITH clause: CTE name to entry, in the order written; names compare
//! without regard to case.
class CommonTableExpressionMap {
public:
	CommonTableExpressionMap();
	~CommonTableExpressionMap();
	CommonTableExpressionMap(CommonTableExpressionMap &&other) noexcept;
	CommonTableExpressionMap &operator=(CommonTableExpressionMap &&other) noexcept;

	InsertionOrderPreservingMap<unique_ptr<CommonTableExpressionInfo>> map;

public:
	//! A deep copy in the same order.
	CommonTableExpressionMap Copy() const;
	//! Empty for an empty map, otherwise the WITH clause without a blank after
	//! its last ")".
	std::string ToString() const;

	void Serialize(Serializer &serializer) const;
	static CommonTableExpressionMap Deserialize(Deserializer &deserializer);
};

} // namespace vellum
