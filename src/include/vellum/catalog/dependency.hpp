#pragma once

#include "vellum/catalog/catalog_entry_info.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class DependencyEntry;

//! The flag bits carried by one end of a dependency; flags combine by bitwise
//! OR when a dependency is recorded again.
class DependencyFlags {
public:
	DependencyFlags() : value(0) {}
	virtual ~DependencyFlags() = default;
	DependencyFlags(const DependencyFlags &other) = default;
	DependencyFlags &operator=(const DependencyFlags &other) = default;

	virtual std::string ToString() const = 0;

	uint8_t Value() const { return value; }
	bool operator==(const DependencyFlags &other) const { return value == other.value; }
	bool operator!=(const DependencyFlags &other) const { return value != other.value; }

protected:
	bool IsSet(uint8_t bits) const { return (value & bits) == bits; }
	void Merge(uint8_t bits) { value = static_cast<uint8_t>(value | bits); }

	uint8_t value;
};

//! The flags of the subject end: whether the dependent owns the subject.
class DependencySubjectFlags final : public DependencyFlags {
public:
	//! The subject is owned by the dependent and goes when the dependent is dropped.
	static constexpr uint8_t OWNS = 1;

	bool IsOwnership() const { return IsSet(OWNS); }
	DependencySubjectFlags &SetOwnership() {
		Merge(OWNS);
		return *this;
	}
	DependencySubjectFlags &Apply(const DependencySubjectFlags &other) {
		Merge(other.value);
		return *this;
	}
	//! "OWNS", or the empty string.
	std::string ToString() const override;
};

//! The flags of the dependent end: whether the dependent blocks a drop of the
//! subject that does not cascade. Without either bit the dependency is
//! automatic: the dependent goes with the subject.
class DependencyDependentFlags final : public DependencyFlags {
public:
	static constexpr uint8_t REGULAR = 1;
	//! The dependent owns the subject.
	static constexpr uint8_t OWNED_BY = 2;

	bool IsRegular() const { return IsSet(REGULAR); }
	bool IsOwnedBy() const { return IsSet(OWNED_BY); }
	//! REGULAR or OWNED_BY: a drop of the subject without CASCADE is refused.
	bool IsBlocking() const { return IsRegular() || IsOwnedBy(); }
	DependencyDependentFlags &SetRegular() {
		Merge(REGULAR);
		return *this;
	}
	DependencyDependentFlags &SetOwnedBy() {
		Merge(OWNED_BY);
		return *this;
	}
	DependencyDependentFlags &Apply(const DependencyDependentFlags &other) {
		Merge(other.value);
		return *this;
	}
	//! "REGULAR" or "AUTOMATIC", then " | ", then "OWNED BY" when that bit is set.
	std::string ToString() const override;
};

//! The end of a dependency that is depended on.
struct DependencySubject {
	CatalogEntryInfo entry;
	DependencySubjectFlags flags;
};

//! The end of a dependency that depends.
struct DependencyDependent {
	CatalogEntryInfo entry;
	DependencyDependentFlags flags;
};

//! One dependency, described by its two ends.
struct DependencyInfo {
	DependencyDependent dependent;
	DependencySubject subject;

	//! Both ends of the record, whichever side it is.
	static DependencyInfo FromSubject(const DependencyEntry &record);
	static DependencyInfo FromDependent(const DependencyEntry &record);
};

//! How dependency errors name an entry, such as `table "t"`. InternalException
//! for the kinds that never take part in a dependency.
std::string EntryToString(const CatalogEntryInfo &info);

} // namespace vellum
