#pragma once

#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! Whether a table function's rows are numbered (WITH ORDINALITY). Persisted
//! by value: never renumber.
enum class OrdinalityType : uint8_t { WITHOUT_ORDINALITY = 0, WITH_ORDINALITY = 1 };

//! A table function call in FROM.
class TableFunctionRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::TABLE_FUNCTION;

	TableFunctionRef();

	//! The call.
	unique_ptr<ParsedExpression> function;
	OrdinalityType with_ordinality = OrdinalityType::WITHOUT_ORDINALITY;

public:
	//! Not available yet: raises NotImplementedException.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	//! Not available yet: raises NotImplementedException.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
