#pragma once

#include "vellum/function/macro_function.hpp"
#include "vellum/parser/query_node.hpp"

namespace vellum {

//! A macro whose body is a query.
class TableMacroFunction : public MacroFunction {
public:
	TableMacroFunction();
	explicit TableMacroFunction(unique_ptr<QueryNode> query_node);
	~TableMacroFunction() override;

	unique_ptr<QueryNode> query_node;

public:
	unique_ptr<MacroFunction> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<MacroFunction> Deserialize(Deserializer &deserializer);
	std::string ToSQL() const override;
};

} // namespace vellum
