#pragma once
// A named operation as a component exports it onto its host, or as a host
// keeps it in its table of members: a callable over a list of std::any
// arguments that gives back a std::any (empty for no result).
//
// qv::makeMethod turns a member function of a component (or any callable of
// known signature) into a Method. Arguments are taken from the list by the
// parameter's own type; a missing trailing argument is value-initialised (use
// std::optional for optional parameters), numbers convert between the
// arithmetic types, and a text literal arrives as std::string. An argument of
// another type is a programming error: the call logs it and does nothing.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

using MethodArgs = std::vector<std::any>;
using Method = std::function<std::any(MethodArgs&)>;

// Raised (and caught by the host's call) when an argument has the wrong type.
struct BadMethodArgument {
  std::size_t index;
};

namespace detail {

template <class T>
std::any packArg(T&& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_array_v<std::remove_reference_t<T>>) {
    return std::any(std::string(value));
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return std::any(std::string(value ? value : ""));
  } else if constexpr (std::is_same_v<D, std::any>) {
    return std::forward<T>(value);
  } else {
    return std::any(D(std::forward<T>(value)));
  }
}

template <class T>
bool convertArithmetic(const std::any& from, T& out) {
  if constexpr (std::is_arithmetic_v<T>) {
#define QV_TRY_NUMBER(TYPE)                   \
  if (auto* v = std::any_cast<TYPE>(&from)) { \
    out = static_cast<T>(*v);                 \
    return true;                              \
  }
    QV_TRY_NUMBER(int)
    QV_TRY_NUMBER(long)
    QV_TRY_NUMBER(long long)
    QV_TRY_NUMBER(unsigned)
    QV_TRY_NUMBER(unsigned long)
    QV_TRY_NUMBER(unsigned long long)
    QV_TRY_NUMBER(double)
    QV_TRY_NUMBER(float)
    QV_TRY_NUMBER(bool)
#undef QV_TRY_NUMBER
  }
  (void)from;
  (void)out;
  return false;
}

template <class P>
std::decay_t<P> takeArg(MethodArgs& args, std::size_t index) {
  using D = std::decay_t<P>;
  if (index >= args.size() || !args[index].has_value()) {
    if constexpr (std::is_default_constructible_v<D>) {
      return D{};
    } else {
      throw BadMethodArgument{index};
    }
  }
  if constexpr (std::is_same_v<D, std::any>) {
    return args[index];
  } else {
    if (auto* v = std::any_cast<D>(&args[index])) return *v;
  }
  if constexpr (std::is_arithmetic_v<D>) {
    D out{};
    if (convertArithmetic(args[index], out)) return out;
  }
  throw BadMethodArgument{index};
}

template <class R, class F, class... P, std::size_t... I>
std::any invokeWith(F& fn, MethodArgs& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    std::invoke(fn, takeArg<P>(args, I)...);
    return {};
  } else {
    return std::any(std::invoke(fn, takeArg<P>(args, I)...));
  }
}

}  // namespace detail

// A Method calling obj->fn(args...). The caller keeps obj alive while the
// Method may be called (components do so through their hosts' forwarders).
template <class Obj, class C, class R, class... P>
Method makeMethod(Obj* obj, R (C::*fn)(P...)) {
  return [obj, fn](MethodArgs& args) -> std::any {
    auto call = [obj, fn](auto&&... a) -> R { return (obj->*fn)(std::forward<decltype(a)>(a)...); };
    return detail::invokeWith<R, decltype(call), P...>(call, args, std::index_sequence_for<P...>{});
  };
}

template <class Obj, class C, class R, class... P>
Method makeMethod(const Obj* obj, R (C::*fn)(P...) const) {
  return [obj, fn](MethodArgs& args) -> std::any {
    auto call = [obj, fn](auto&&... a) -> R { return (obj->*fn)(std::forward<decltype(a)>(a)...); };
    return detail::invokeWith<R, decltype(call), P...>(call, args, std::index_sequence_for<P...>{});
  };
}

// A Method from a std::function of known signature.
template <class R, class... P>
Method makeMethod(std::function<R(P...)> fn) {
  return [fn = std::move(fn)](MethodArgs& args) mutable -> std::any {
    return detail::invokeWith<R, decltype(fn), P...>(fn, args, std::index_sequence_for<P...>{});
  };
}

// Packs call arguments into a MethodArgs list.
template <class... A>
MethodArgs packArgs(A&&... args) {
  MethodArgs list;
  list.reserve(sizeof...(A));
  (list.push_back(detail::packArg(std::forward<A>(args))), ...);
  return list;
}

// The result of a Method as R: the value itself, a converted number, or a
// value-initialised R when the result is empty or of another type.
template <class R>
R resultAs(std::any& result) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, std::any>) {
    return std::move(result);
  } else {
    if (auto* v = std::any_cast<R>(&result)) return std::move(*v);
    if constexpr (std::is_arithmetic_v<R>) {
      R out{};
      if (detail::convertArithmetic(result, out)) return out;
    }
    return R{};
  }
}

}  // namespace qv
