#pragma once

#include "vellum/common/types.hpp"
#include "vellum/parser/tableref.hpp"

#include <string>

namespace vellum {

//! The duplicate-eliminated columns of an enclosing dependent join, of the given types; its
//! columns are named "__internal_delim_get_" followed by their position.
class DelimGetRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::DELIM_GET;

	explicit DelimGetRef(const vector<LogicalType> &types);

	vector<std::string> internal_aliases;
	vector<LogicalType> chunk_types;

public:
	//! Empty.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	//! A fresh reference of the same types; alias, sample and location are not copied.
	unique_ptr<TableRef> Copy() override;
	//! The base properties, then 105 "chunk_types".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
