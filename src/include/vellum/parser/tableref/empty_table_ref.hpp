#pragma once

#include "vellum/parser/tableref.hpp"

namespace vellum {

//! The FROM clause of a SELECT without FROM: prints as nothing.
class EmptyTableRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::EMPTY;

	EmptyTableRef();

public:
	//! The empty string.
	std::string ToString() const override;
	//! The base comparison alone.
	bool Equals(const TableRef &other) const override;
	//! A fresh reference: alias, sample and location are not carried over.
	unique_ptr<TableRef> Copy() override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
