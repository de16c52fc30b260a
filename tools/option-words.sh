# The developer tools' options, read by the game's own rule (sourced by the tools written in bash). An option's
# value is the word after it, or follows its '=' in the same word (--turns=3). A value left out, an empty one (an
# unset shell variable), an option in its place ("--seed --frames" would run on the seed "--frames"), a number
# that is no whole number or lies outside its range, an option given twice, an option the tool does not know and
# a value given to an option that takes none are refused with words on standard error and exit status 2.
#
#   options_begin TOOL "$@"
#   while options_next; do
#     case $option_name in
#       --turns) option_number "a number of turns from 1 to 32767" 1 32767 turns ;;
#       --binary) option_value "a program" binary ;;
#       --sea) option_flag; sea=1 ;;
#       -h|--help) option_flag; usage ;;
#       --*) option_unknown ;;
#       *) worlds+=("$option_word") ;;   # a word that is no option
#     esac
#   done

# Whether a word is written as an option is ("--turns", "--turns=3"): after an option that takes a value, such a
# word stands in the value's place.
option_word_is_option() {
  [[ ${#1} -gt 2 && $1 == --* ]]
}

options_begin() {
  option_tool=$1
  shift
  option_words=("$@")
  option_at=-1
  option_given=" "
}

# Moves to the next word: option_word is the word, option_name the option's name (the word up to its '=') and
# option_attached the value after the '=' (option_has_attached 1 when there is one). False past the last word.
options_next() {
  option_at=$((option_at + 1))
  [ "$option_at" -lt "${#option_words[@]}" ] || return 1
  option_word=${option_words[$option_at]}
  option_name=$option_word
  option_attached=
  option_has_attached=0
  if option_word_is_option "$option_word" && [[ $option_word == *=* ]]; then
    option_name=${option_word%%=*}
    option_attached=${option_word#*=}
    option_has_attached=1
  fi
  # A single-letter option ("-j") is no option word, but is still given once only.
  if option_word_is_option "$option_name" || [[ $option_name == -? ]]; then
    case $option_given in
      *" $option_name "*) option_refuse "$option_name is given twice: give it once" ;;
    esac
    option_given+="$option_name "
  fi
  return 0
}

# Ends the tool with exit status 2 and the words.
option_refuse() {
  echo "$option_tool: $1" >&2
  exit 2
}

# A name shown in quotes, its control bytes as their two hex digits.
option_quoted() {
  local text=$1 shown= i c
  for ((i = 0; i < ${#text}; ++i)); do
    c=${text:i:1}
    if [[ $c == [[:cntrl:]] ]]; then shown+=$(printf '%02X' "'$c"); else shown+=$c; fi
  done
  printf '"%s"' "$shown"
}

# The option's value into the variable VAR; NEEDS says what it is ("a seed text").
option_value() {
  local option_needs_=$1 option_var_=$2 option_text_
  if [ "$option_has_attached" -eq 1 ]; then
    option_text_=$option_attached
  elif [ $((option_at + 1)) -ge "${#option_words[@]}" ]; then
    option_refuse "$option_name needs $option_needs_"
  elif option_word_is_option "${option_words[$((option_at + 1))]}"; then
    option_refuse "$option_name needs $option_needs_, and ${option_words[$((option_at + 1))]} after it is an option (a value that starts with \"--\" is written $option_name=VALUE)"
  else
    option_at=$((option_at + 1))
    option_text_=${option_words[$option_at]}
  fi
  [ -n "$option_text_" ] || option_refuse "$option_name needs $option_needs_, and the value given is empty"
  printf -v "$option_var_" '%s' "$option_text_"
}

# A whole number from LOW to HIGH as the option's value, into the variable VAR.
option_number() {
  local option_needs_n_=$1 option_low_=$2 option_high_=$3 option_var_n_=$4 option_number_text_ option_number_
  option_value "$option_needs_n_" option_number_text_
  # (More than nine digits are out of every range a tool takes, and beyond what the shell counts safely.)
  if [[ $option_number_text_ =~ ^([+-]?)0*([0-9]{1,9})$ ]]; then
    option_number_=$((10#${BASH_REMATCH[2]}))
    [ "${BASH_REMATCH[1]}" = - ] && option_number_=$((-option_number_))
    if [ "$option_number_" -ge "$option_low_" ] && [ "$option_number_" -le "$option_high_" ]; then
      printf -v "$option_var_n_" '%d' "$option_number_"
      return 0
    fi
  fi
  option_refuse "$option_name needs $option_needs_n_, not $(option_quoted "$option_number_text_")"
}

# An option that takes no value: one written after its '=' is refused.
option_flag() {
  [ "$option_has_attached" -eq 0 ] || option_refuse "$option_name takes no value"
}

# An option the tool does not know.
option_unknown() {
  option_refuse "unknown option $(option_quoted "$option_name") (--help lists the options)"
}
