#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <type_traits>

namespace vellum {

class Catalog;
class ClientContext;
class DatabaseInstance;
class LogicalType;
struct BoundParameterData;
struct CompressionInfo;

//! The parameters of a prepared statement by name; the planner owns the map.
using bound_parameter_map_t = case_insensitive_map_t<shared_ptr<BoundParameterData>>;

//! What a reader needs that the bytes do not hold: the context a caller hands
//! down to the readers of nested objects. One last-in first-out stack per
//! kind; every enumeration kind shares the enum stack as a 64-bit number.
//!
//! The stacks hold references: whoever pushes keeps the object alive and
//! pops it again when the nested read is done. Owned by one deserializer and
//! used by its thread only.
class SerializationData {
public:
	//! Pushes a context object (T a reference type such as `ClientContext &`)
	//! or an enumeration value.
	template <class T>
	void Set(T entry) {
		static_assert(std::is_enum<T>::value, "no context stack holds this kind");
		enums.push_back(static_cast<idx_t>(entry));
	}
	//! The top of the stack of that kind. Throws InternalException "SerializationData -
	//! unexpected empty stack" when nothing was pushed.
	template <class T>
	T Get() {
		static_assert(std::is_enum<T>::value, "no context stack holds this kind");
		AssertNotEmpty(enums);
		return static_cast<T>(enums.back());
	}
	//! The catalog on top of its stack, or null when none was pushed: for
	//! readers to which the context is optional.
	Catalog *TryGetCatalog() { return catalogs.empty() ? nullptr : catalogs.back(); }
	//! Removes the top of the stack of that kind; throws like Get when it is empty.
	template <class T>
	void Unset() {
		static_assert(std::is_enum<T>::value, "no context stack holds this kind");
		AssertNotEmpty(enums);
		enums.pop_back();
	}

private:
	template <class STACK>
	static void AssertNotEmpty(const STACK &stack) {
		if (stack.empty()) {
			ThrowEmptyStack();
		}
	}
	[[noreturn]] static void ThrowEmptyStack();

	template <class T>
	static void Push(vector<T *> &stack, T &entry) {
		stack.push_back(&entry);
	}
	template <class T>
	static T &Top(vector<T *> &stack) {
		AssertNotEmpty(stack);
		return *stack.back();
	}
	template <class T>
	static void Pop(vector<T *> &stack) {
		AssertNotEmpty(stack);
		stack.pop_back();
	}

	vector<ClientContext *> contexts;
	vector<DatabaseInstance *> databases;
	vector<Catalog *> catalogs;
	vector<idx_t> enums;
	vector<bound_parameter_map_t *> parameter_data;
	vector<const LogicalType *> types;
	vector<const CompressionInfo *> compression_infos;
};

// The reference kinds, one stack each.

template <>
inline void SerializationData::Set<ClientContext &>(ClientContext &context) {
	Push(contexts, context);
}
template <>
inline ClientContext &SerializationData::Get<ClientContext &>() {
	return Top(contexts);
}
template <>
inline void SerializationData::Unset<ClientContext &>() {
	Pop(contexts);
}

template <>
inline void SerializationData::Set<DatabaseInstance &>(DatabaseInstance &db) {
	Push(databases, db);
}
template <>
inline DatabaseInstance &SerializationData::Get<DatabaseInstance &>() {
	return Top(databases);
}
template <>
inline void SerializationData::Unset<DatabaseInstance &>() {
	Pop(databases);
}

template <>
inline void SerializationData::Set<Catalog &>(Catalog &catalog) {
	Push(catalogs, catalog);
}
template <>
inline Catalog &SerializationData::Get<Catalog &>() {
	return Top(catalogs);
}
template <>
inline void SerializationData::Unset<Catalog &>() {
	Pop(catalogs);
}

template <>
inline void SerializationData::Set<bound_parameter_map_t &>(bound_parameter_map_t &parameters) {
	Push(parameter_data, parameters);
}
template <>
inline bound_parameter_map_t &SerializationData::Get<bound_parameter_map_t &>() {
	return Top(parameter_data);
}
template <>
inline void SerializationData::Unset<bound_parameter_map_t &>() {
	Pop(parameter_data);
}

template <>
inline void SerializationData::Set<const LogicalType &>(const LogicalType &type) {
	Push(types, type);
}
template <>
inline const LogicalType &SerializationData::Get<const LogicalType &>() {
	return Top(types);
}
template <>
inline void SerializationData::Unset<const LogicalType &>() {
	Pop(types);
}

template <>
inline void SerializationData::Set<const CompressionInfo &>(const CompressionInfo &compression_info) {
	Push(compression_infos, compression_info);
}
template <>
inline const CompressionInfo &SerializationData::Get<const CompressionInfo &>() {
	return Top(compression_infos);
}
template <>
inline void SerializationData::Unset<const CompressionInfo &>() {
	Pop(compression_infos);
}

} // namespace vellum
