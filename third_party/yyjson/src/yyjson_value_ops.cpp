// Operations over whole values: strict equality, JSON Pointer lookup and JSON
// Merge Patch. All of them walk with explicit stacks, so deeply nested input
// cannot exhaust the thread's stack.
#include "yyjson_internal.hpp"

#include <cstring>

namespace {

using namespace yyjson_impl;

// Uniform access to both value kinds.
struct ImmutableAccess {
	using Val = yyjson_val;
	static Val *ObjGetn(Val *obj, const char *key, size_t len) { return yyjson_obj_getn(obj, key, len); }
	static Val *ArrGet(Val *arr, size_t idx) { return yyjson_arr_get(arr, idx); }
	// Calls fn(key, value) for every member in order; stops when fn is false.
	template <class F>
	static bool ForEachMember(Val *obj, F &&fn) {
		size_t idx, max;
		Val *key, *val;
		yyjson_obj_foreach(obj, idx, max, key, val) {
			if (!fn(key, val)) {
				return false;
			}
		}
		return true;
	}
	template <class F>
	static bool ForEachElement(Val *arr, F &&fn) {
		size_t idx, max;
		Val *val;
		yyjson_arr_foreach(arr, idx, max, val) {
			if (!fn(val)) {
				return false;
			}
		}
		return true;
	}
	static yyjson_mut_val *Copy(yyjson_mut_doc *doc, Val *val) { return yyjson_val_mut_copy(doc, val); }
};

struct MutableAccess {
	using Val = yyjson_mut_val;
	static Val *ObjGetn(Val *obj, const char *key, size_t len) { return yyjson_mut_obj_getn(obj, key, len); }
	static Val *ArrGet(Val *arr, size_t idx) { return yyjson_mut_arr_get(arr, idx); }
	template <class F>
	static bool ForEachMember(Val *obj, F &&fn) {
		size_t idx, max;
		Val *key, *val;
		yyjson_mut_obj_foreach(obj, idx, max, key, val) {
			if (!fn(key, val)) {
				return false;
			}
		}
		return true;
	}
	template <class F>
	static bool ForEachElement(Val *arr, F &&fn) {
		size_t idx, max;
		Val *val;
		yyjson_mut_arr_foreach(arr, idx, max, val) {
			if (!fn(val)) {
				return false;
			}
		}
		return true;
	}
	static yyjson_mut_val *Copy(yyjson_mut_doc *doc, Val *val) { return yyjson_mut_val_mut_copy(doc, val); }
};

bool NumbersEqual(const yyjson_val_uni &lhs, uint8_t lhs_subtype, const yyjson_val_uni &rhs, uint8_t rhs_subtype) {
	if (lhs_subtype == rhs_subtype) {
		return lhs.u64 == rhs.u64;
	}
	if (lhs_subtype == YYJSON_SUBTYPE_SINT && rhs_subtype == YYJSON_SUBTYPE_UINT) {
		return lhs.i64 >= 0 && lhs.u64 == rhs.u64;
	}
	if (lhs_subtype == YYJSON_SUBTYPE_UINT && rhs_subtype == YYJSON_SUBTYPE_SINT) {
		return rhs.i64 >= 0 && lhs.u64 == rhs.u64;
	}
	return false;
}

template <class Access>
bool ValuesEqual(typename Access::Val *lhs, typename Access::Val *rhs) {
	using Val = typename Access::Val;
	struct Pair {
		Val *lhs;
		Val *rhs;
	};
	static const yyjson_alc *const HEAP = nullptr;
	ScratchStack<Pair> pending(ResolveAllocator(HEAP));
	if (!pending.Push({lhs, rhs})) {
		return false;
	}
	while (!pending.Empty()) {
		Pair pair = pending.Pop();
		Val *l = pair.lhs;
		Val *r = pair.rhs;
		uint8_t type = unsafe_yyjson_get_type(l);
		if (type != unsafe_yyjson_get_type(r)) {
			return false;
		}
		switch (type) {
		case YYJSON_TYPE_NULL:
			break;
		case YYJSON_TYPE_BOOL:
			if (unsafe_yyjson_get_tag(l) != unsafe_yyjson_get_tag(r)) {
				return false;
			}
			break;
		case YYJSON_TYPE_NUM:
			if (!NumbersEqual(l->uni, unsafe_yyjson_get_subtype(l), r->uni, unsafe_yyjson_get_subtype(r))) {
				return false;
			}
			break;
		case YYJSON_TYPE_STR:
		case YYJSON_TYPE_RAW: {
			size_t len = unsafe_yyjson_get_len(l);
			if (len != unsafe_yyjson_get_len(r) || (len && memcmp(l->uni.str, r->uni.str, len) != 0)) {
				return false;
			}
			break;
		}
		case YYJSON_TYPE_ARR: {
			size_t len = unsafe_yyjson_get_len(l);
			if (len != unsafe_yyjson_get_len(r)) {
				return false;
			}
			if (len == 0) {
				break;
			}
			// walk both arrays in step
			Val *r_first = Access::ArrGet(r, 0);
			Val *r_cur = r_first;
			bool ok = Access::ForEachElement(l, [&](Val *l_elem) {
				if (!pending.Push({l_elem, r_cur})) {
					return false;
				}
				if constexpr (std::is_same<Val, yyjson_val>::value) {
					r_cur = unsafe_yyjson_get_next(r_cur);
				} else {
					r_cur = r_cur->next;
				}
				return true;
			});
			if (!ok) {
				return false;
			}
			break;
		}
		case YYJSON_TYPE_OBJ: {
			if (unsafe_yyjson_get_len(l) != unsafe_yyjson_get_len(r)) {
				return false;
			}
			bool ok = Access::ForEachMember(l, [&](Val *key, Val *l_val) {
				Val *r_val = Access::ObjGetn(r, key->uni.str, unsafe_yyjson_get_len(key));
				return r_val && pending.Push({l_val, r_val});
			});
			if (!ok) {
				return false;
			}
			break;
		}
		default:
			return false;
		}
	}
	return true;
}

// RFC 6901: whether an object key equals a reference token, decoding "~0" and
// "~1" on the fly. The token's escapes were checked beforehand.
bool KeyEqualsToken(const char *key, size_t key_len, const char *token, size_t token_len) {
	size_t k = 0;
	for (size_t t = 0; t < token_len; t++, k++) {
		char c = token[t];
		if (c == '~') {
			c = token[++t] == '0' ? '~' : '/';
		}
		if (k >= key_len || key[k] != c) {
			return false;
		}
	}
	return k == key_len;
}

void SetPointerError(yyjson_ptr_err *err, yyjson_ptr_code code, const char *msg, size_t pos) {
	if (err) {
		err->code = code;
		err->msg = msg;
		err->pos = pos;
	}
}

template <class Access>
typename Access::Val *PointerGet(typename Access::Val *val, const char *ptr, size_t len, yyjson_ptr_err *err) {
	using Val = typename Access::Val;
	size_t pos = 0;
	Val *cur = val;
	while (pos < len) {
		// ptr[pos] is '/': the next token runs to the following '/' or the end
		size_t token_start = pos + 1;
		size_t token_end = token_start;
		while (token_end < len && ptr[token_end] != '/') {
			if (ptr[token_end] == '~') {
				if (token_end + 1 >= len || (ptr[token_end + 1] != '0' && ptr[token_end + 1] != '1')) {
					SetPointerError(err, YYJSON_PTR_ERR_SYNTAX, "invalid escaped character", token_end);
					return nullptr;
				}
				token_end++;
			}
			token_end++;
		}
		const char *token = ptr + token_start;
		size_t token_len = token_end - token_start;
		Val *next = nullptr;
		if (unsafe_yyjson_is_obj(cur)) {
			Access::ForEachMember(cur, [&](Val *key, Val *member) {
				if (KeyEqualsToken(key->uni.str, unsafe_yyjson_get_len(key), token, token_len)) {
					next = member;
					return false;
				}
				return true;
			});
		} else if (unsafe_yyjson_is_arr(cur)) {
			// a decimal index without leading zeros; "-" (past the end) never
			// resolves for a lookup
			bool valid = token_len > 0 && (token_len == 1 || token[0] != '0');
			size_t index = 0;
			for (size_t i = 0; valid && i < token_len; i++) {
				if (!IsDigit(static_cast<uint8_t>(token[i])) || index > (SIZE_MAX - 9) / 10) {
					valid = false;
				} else {
					index = index * 10 + static_cast<size_t>(token[i] - '0');
				}
			}
			if (valid) {
				next = Access::ArrGet(cur, index);
			}
		}
		if (!next) {
			SetPointerError(err, YYJSON_PTR_ERR_RESOLVE, "cannot resolve", token_start);
			return nullptr;
		}
		cur = next;
		pos = token_end;
	}
	SetPointerError(err, YYJSON_PTR_ERR_NONE, nullptr, 0);
	return cur;
}

// Merges iteratively: a nested merged object is linked into its parent as
// soon as it is created and filled when its task comes up, so member order
// does not depend on the order in which tasks run.
template <class Access>
yyjson_mut_val *MergePatch(yyjson_mut_doc *doc, typename Access::Val *orig, typename Access::Val *patch) {
	using Val = typename Access::Val;
	if (!doc || !patch) {
		return nullptr;
	}
	if (!unsafe_yyjson_is_obj(patch)) {
		return Access::Copy(doc, patch);
	}
	struct Task {
		yyjson_mut_val *builder;
		Val *orig;
		Val *patch;
	};
	yyjson_mut_val *result = yyjson_mut_obj(doc);
	if (!result) {
		return nullptr;
	}
	ScratchStack<Task> tasks(doc->alc);
	if (!tasks.Push({result, orig && unsafe_yyjson_is_obj(orig) ? orig : nullptr, patch})) {
		return nullptr;
	}
	while (!tasks.Empty()) {
		Task task = tasks.Pop();
		bool ok = true;
		if (task.orig) {
			ok = Access::ForEachMember(task.orig, [&](Val *key, Val *val) {
				if (Access::ObjGetn(task.patch, key->uni.str, unsafe_yyjson_get_len(key))) {
					return true; // named by the patch: removed or replaced below
				}
				yyjson_mut_val *key_copy = Access::Copy(doc, key);
				yyjson_mut_val *val_copy = Access::Copy(doc, val);
				return key_copy && val_copy && yyjson_mut_obj_add(task.builder, key_copy, val_copy);
			});
		}
		if (ok) {
			ok = Access::ForEachMember(task.patch, [&](Val *key, Val *val) {
				if (unsafe_yyjson_is_null(val)) {
					return true;
				}
				yyjson_mut_val *key_copy = Access::Copy(doc, key);
				if (!key_copy) {
					return false;
				}
				if (!unsafe_yyjson_is_obj(val)) {
					yyjson_mut_val *val_copy = Access::Copy(doc, val);
					return val_copy && yyjson_mut_obj_add(task.builder, key_copy, val_copy);
				}
				yyjson_mut_val *child = yyjson_mut_obj(doc);
				if (!child || !yyjson_mut_obj_add(task.builder, key_copy, child)) {
					return false;
				}
				Val *orig_val =
				    task.orig ? Access::ObjGetn(task.orig, key->uni.str, unsafe_yyjson_get_len(key)) : nullptr;
				return tasks.Push({child, orig_val && unsafe_yyjson_is_obj(orig_val) ? orig_val : nullptr, val});
			});
		}
		if (!ok) {
			return nullptr;
		}
	}
	return result;
}

} // namespace

extern "C" bool unsafe_yyjson_equals(yyjson_val *lhs, yyjson_val *rhs) {
	return ValuesEqual<ImmutableAccess>(lhs, rhs);
}

extern "C" bool unsafe_yyjson_mut_equals(yyjson_mut_val *lhs, yyjson_mut_val *rhs) {
	return ValuesEqual<MutableAccess>(lhs, rhs);
}

extern "C" yyjson_val *unsafe_yyjson_ptr_getx(yyjson_val *val, const char *ptr, size_t len, yyjson_ptr_err *err) {
	return PointerGet<ImmutableAccess>(val, ptr, len, err);
}

extern "C" yyjson_mut_val *unsafe_yyjson_mut_ptr_getx(yyjson_mut_val *val, const char *ptr, size_t len,
                                                      yyjson_ptr_err *err) {
	return PointerGet<MutableAccess>(val, ptr, len, err);
}

extern "C" yyjson_mut_val *yyjson_merge_patch(yyjson_mut_doc *doc, yyjson_val *orig, yyjson_val *patch) {
	return MergePatch<ImmutableAccess>(doc, orig, patch);
}

extern "C" yyjson_mut_val *yyjson_mut_merge_patch(yyjson_mut_doc *doc, yyjson_mut_val *orig, yyjson_mut_val *patch) {
	return MergePatch<MutableAccess>(doc, orig, patch);
}
