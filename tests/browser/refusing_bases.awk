# Reads the preprocessed system headers and writes, for each name in `interfaces`, a template
#
#   template <typename Base> struct RefusingIName;
#
# that derives from Base and answers E_NOTIMPL to every method of the interface but IUnknown's.

/^ *[A-Za-z0-9_]+ : public [A-Za-z0-9_]+ *[{]?$/ {
  name = $1
  methods[name] = $4 == "IUnknown" ? "" : methods[$4]
}

/^ *virtual / { declaration = ""; sub(/virtual /, ""); is_in_method = 1 }

is_in_method {
  declaration = declaration $0
  if (/;$/) {
    if (sub(/ *= *0;$/, " override { return E_NOTIMPL; }\n", declaration)) {
      methods[name] = methods[name] declaration
    }
    is_in_method = 0
  }
}

/^[}];/ { name = "" }

END {
  print "#pragma once\n#pragma GCC system_header"
  count = split(interfaces, wanted, ",")
  for (i = 1; i <= count; ++i) {
    printf "\ntemplate <typename Base>\nstruct Refusing%s : Base {\n", wanted[i]
    printf "  using Base::Base;\n%s};\n", methods[wanted[i]]
  }
}
