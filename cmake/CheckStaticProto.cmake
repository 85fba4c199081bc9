file(READ ${HEADER} text)
if(text MATCHES "pb_callback_t")
  message(FATAL_ERROR "${HEADER}: a field has no size option and became a callback")
endif()
