#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace vellum {

//! Which member of the extra-information family an object is; stored in one byte.
enum class ExtraValueInfoKind : uint8_t { INVALID_INFO = 0, STRING_INFO = 1, NESTED_INFO = 2 };

//! The shared, immutable payload of a text-like or nested Value. Created once, attached to
//! one Value through a shared pointer and shared by all its copies; never changed afterwards,
//! so copies on different threads may read it together.
class ExtraValueInfo {
public:
	explicit ExtraValueInfo(ExtraValueInfoKind kind) : kind(kind) {}
	virtual ~ExtraValueInfo() = default;

	ExtraValueInfoKind kind;

	//! Throws InternalException "ExtraValueInfo type mismatch" when the kinds differ.
	bool Equals(const ExtraValueInfo &other) const;

	//! The information as its concrete class; throws InternalException "ExtraValueInfo type
	//! mismatch" when this object is of another kind.
	template <class T>
	const T &Get() const {
		if (kind != T::TYPE) {
			ThrowTypeMismatch();
		}
		return static_cast<const T &>(*this);
	}

protected:
	//! Compares with another information object of the same kind.
	virtual bool EqualsInternal(const ExtraValueInfo &other) const;

	[[noreturn]] static void ThrowTypeMismatch();
};

//! The bytes of a VARCHAR, BLOB, BIT, BIGNUM or AGGREGATE_STATE value; any bytes, zero
//! bytes included.
class StringValueInfo : public ExtraValueInfo {
public:
	static constexpr ExtraValueInfoKind TYPE = ExtraValueInfoKind::STRING_INFO;

	explicit StringValueInfo(std::string str_p) : ExtraValueInfo(TYPE), str(std::move(str_p)) {}

	const std::string &GetString() const { return str; }

protected:
	bool EqualsInternal(const ExtraValueInfo &other) const override;

private:
	std::string str;
};

//! The children of a STRUCT, LIST, MAP, ARRAY, UNION or VARIANT value.
class NestedValueInfo : public ExtraValueInfo {
public:
	static constexpr ExtraValueInfoKind TYPE = ExtraValueInfoKind::NESTED_INFO;

	NestedValueInfo() : ExtraValueInfo(TYPE) {}
	explicit NestedValueInfo(vector<Value> values_p) : ExtraValueInfo(TYPE), values(std::move(values_p)) {}

	const vector<Value> &GetValues() const { return values; }

protected:
	//! Equal when both hold as many children and each pair is equal under Value's ==
	//! (which raises for a NULL child); stops at the first unequal pair.
	bool EqualsInternal(const ExtraValueInfo &other) const override;

private:
	vector<Value> values;
};

} // namespace vellum
