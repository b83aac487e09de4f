#pragma once

// The opcodes of the bytecode, in opcode order from 0 to 406, each with the record it is written
// in. Included with different macro definitions, the list makes the Instruction enumeration, the
// table of record sizes and the executor's dispatch table.
//
// MIVRA_INSTRUCTIONS(X, F) expands X(Name, Record) for an instruction of its own and
// F(Operation, Type, Record) for a member of a numeric family, whose name is the operation
// followed by the type's name.

// 22 instructions per value type.
#define MIVRA_ARITHMETIC_FAMILY(F, Type)                                                       \
    F(Copy, Type, CopyInstruction)                           /* destination := source */       \
    F(TestInequality, Type, BinaryInstruction)               /* Boolean left != right */       \
    F(TestEquality, Type, BinaryInstruction)                 /* Boolean left == right */       \
    F(Negate, Type, UnaryInstruction)                        /* result := -value */            \
    F(Increment, Type, OperandInstruction)                   /* value += 1 in place */         \
    F(Decrement, Type, OperandInstruction)                   /* value -= 1 in place */         \
    F(Add, Type, BinaryInstruction)                          /* result := left + right */      \
    F(Subtract, Type, BinaryInstruction)                     /* result := left - right */      \
    F(Multiply, Type, BinaryInstruction)                     /* result := left * right */      \
    F(Divide, Type, BinaryInstruction)                       /* result := left / right */      \
    F(Modulo, Type, BinaryInstruction)                       /* result := left % right */      \
    F(Pow, Type, BinaryInstruction)                          /* result := left ^ right */      \
    F(AssignmentAdd, Type, CompoundAssignmentInstruction)    /* left += right */               \
    F(AssignmentSubtract, Type, CompoundAssignmentInstruction)                                 \
    F(AssignmentMultiply, Type, CompoundAssignmentInstruction)                                 \
    F(AssignmentDivide, Type, CompoundAssignmentInstruction)                                   \
    F(AssignmentModulo, Type, CompoundAssignmentInstruction)                                   \
    F(AssignmentPow, Type, CompoundAssignmentInstruction)                                      \
    F(TestLessThan, Type, BinaryInstruction)                 /* result := left < right */      \
    F(TestLessThanOrEqualTo, Type, BinaryInstruction)                                          \
    F(TestGreaterThan, Type, BinaryInstruction)                                                \
    F(TestGreaterThanOrEqualTo, Type, BinaryInstruction)

// 8 instructions that follow the arithmetic family of a vector type: the vector by one scalar.
#define MIVRA_SCALAR_FAMILY(F, Type)                                                           \
    F(ScalarMultiply, Type, BinaryInstruction)                                                 \
    F(ScalarDivide, Type, BinaryInstruction)                                                   \
    F(ScalarModulo, Type, BinaryInstruction)                                                   \
    F(ScalarPow, Type, BinaryInstruction)                                                      \
    F(AssignmentScalarMultiply, Type, CompoundAssignmentInstruction)                           \
    F(AssignmentScalarDivide, Type, CompoundAssignmentInstruction)                             \
    F(AssignmentScalarModulo, Type, CompoundAssignmentInstruction)                             \
    F(AssignmentScalarPow, Type, CompoundAssignmentInstruction)

#define MIVRA_VECTOR_FAMILY(F, Type) MIVRA_ARITHMETIC_FAMILY(F, Type) MIVRA_SCALAR_FAMILY(F, Type)

// 11 instructions per integer type.
#define MIVRA_BITWISE_FAMILY(F, Type)                                                          \
    F(BitwiseNot, Type, UnaryInstruction)                                                      \
    F(BitshiftLeft, Type, BinaryInstruction)                                                   \
    F(BitshiftRight, Type, BinaryInstruction)                                                  \
    F(BitwiseOr, Type, BinaryInstruction)                                                      \
    F(BitwiseXor, Type, BinaryInstruction)                                                     \
    F(BitwiseAnd, Type, BinaryInstruction)                                                     \
    F(AssignmentBitshiftLeft, Type, CompoundAssignmentInstruction)                             \
    F(AssignmentBitshiftRight, Type, CompoundAssignmentInstruction)                            \
    F(AssignmentBitwiseOr, Type, CompoundAssignmentInstruction)                                \
    F(AssignmentBitwiseXor, Type, CompoundAssignmentInstruction)                               \
    F(AssignmentBitwiseAnd, Type, CompoundAssignmentInstruction)

// The six scalar conversions applied to each component of an N-component vector.
#define MIVRA_VECTOR_CONVERSIONS(X, N)                                                         \
    X(ConvertInteger##N##ToReal##N, UnaryInstruction)                                          \
    X(ConvertInteger##N##ToBoolean##N, UnaryInstruction)                                       \
    X(ConvertReal##N##ToInteger##N, UnaryInstruction)                                          \
    X(ConvertReal##N##ToBoolean##N, UnaryInstruction)                                          \
    X(ConvertBoolean##N##ToInteger##N, UnaryInstruction)                                       \
    X(ConvertBoolean##N##ToReal##N, UnaryInstruction)

#define MIVRA_INSTRUCTIONS(X, F)                                                               \
    X(InvalidInstruction, BareInstruction)          /* 0: never emitted */                     \
    X(InternalDebugBreakpoint, BareInstruction)     /* trap into an attached native debugger */\
    X(ThrowException, OperandInstruction)           /* raise the exception the handle names */ \
    X(PropertyDelegate, PropertyDelegateInstruction) /* getter and setter bound to an object */\
    X(BeginTimeout, ValueInstruction)               /* push a time-out of Seconds */           \
    X(EndTimeout, BareInstruction)                  /* last check, then pop the time-out */    \
    X(BeginScope, BareInstruction)                  /* open a scope for counted values */      \
    X(EndScope, BareInstruction)                    /* release the innermost scope's values */ \
    X(ToHandle, ConversionInstruction)              /* a handle to a local or a field */       \
    X(BeginStringBuilder, BareInstruction)          /* open a string builder */                \
    X(EndStringBuilder, ValueInstruction)           /* the innermost builder's String */       \
    X(AddToStringBuilder, StringBuilderInstruction) /* append a value's text */                \
    X(CreateInstanceDelegate, InstanceDelegateInstruction) /* function and this handle */      \
    X(CreateStaticDelegate, CreateInstruction)      /* function without this */                \
    X(IfFalseRelativeGoTo, UnaryInstruction)        /* jump when the Boolean is 0 */           \
    X(IfTrueRelativeGoTo, UnaryInstruction)         /* jump when the Boolean is 1 */           \
    X(RelativeGoTo, ValueInstruction)               /* jump */                                 \
    X(Return, BareInstruction)                      /* end the function */                     \
    X(PrepForFunctionCall, UnaryInstruction)        /* push the frame of a delegate's function */ \
    X(FunctionCall, BareInstruction)                /* run the frame that was prepared */      \
    X(NewObject, CreateInstruction)                 /* a heap object, pre-constructed */       \
    X(LocalObject, LocalObjectInstruction)          /* an object inside the frame */           \
    X(DeleteObject, OperandInstruction)             /* destroy and free an object */           \
    MIVRA_BITWISE_FAMILY(F, Integer)                /* 23 to 33 */                             \
    MIVRA_ARITHMETIC_FAMILY(F, Integer)             /* 34 to 55 */                             \
    MIVRA_VECTOR_FAMILY(F, Integer2)                /* 56 to 85 */                             \
    MIVRA_VECTOR_FAMILY(F, Integer3)                /* 86 to 115 */                            \
    MIVRA_VECTOR_FAMILY(F, Integer4)                /* 116 to 145 */                           \
    MIVRA_BITWISE_FAMILY(F, Integer2)               /* 146 to 156 */                           \
    MIVRA_BITWISE_FAMILY(F, Integer3)               /* 157 to 167 */                           \
    MIVRA_BITWISE_FAMILY(F, Integer4)               /* 168 to 178 */                           \
    MIVRA_ARITHMETIC_FAMILY(F, Real)                /* 179 to 200 */                           \
    MIVRA_VECTOR_FAMILY(F, Real2)                   /* 201 to 230 */                           \
    MIVRA_VECTOR_FAMILY(F, Real3)                   /* 231 to 260 */                           \
    MIVRA_VECTOR_FAMILY(F, Real4)                   /* 261 to 290 */                           \
    MIVRA_ARITHMETIC_FAMILY(F, DoubleReal)          /* 291 to 312 */                           \
    MIVRA_BITWISE_FAMILY(F, DoubleInteger)          /* 313 to 323 */                           \
    MIVRA_ARITHMETIC_FAMILY(F, DoubleInteger)       /* 324 to 345 */                           \
    F(TestInequality, Boolean, BinaryInstruction)   /* 346 */                                  \
    F(TestEquality, Boolean, BinaryInstruction)                                                \
    F(TestInequality, Handle, BinaryInstruction)                                               \
    F(TestEquality, Handle, BinaryInstruction)                                                 \
    F(TestInequality, Delegate, BinaryInstruction)                                             \
    F(TestEquality, Delegate, BinaryInstruction)                                               \
    F(TestInequality, Any, BinaryInstruction)                                                  \
    F(TestEquality, Any, BinaryInstruction)                                                    \
    F(TestInequality, Value, BinaryInstruction)     /* compares Size bytes */                  \
    F(TestEquality, Value, BinaryInstruction)                                                  \
    F(Copy, Boolean, CopyInstruction)               /* 356 */                                  \
    F(Copy, Any, CopyInstruction)                                                              \
    F(Copy, Handle, CopyInstruction)                                                           \
    F(Copy, Delegate, CopyInstruction)                                                         \
    F(Copy, Value, CopyInstruction)                 /* copies Size bytes */                    \
    X(LogicalNotBoolean, UnaryInstruction)          /* 361 */                                  \
    X(ConvertIntegerToReal, UnaryInstruction)                                                  \
    X(ConvertIntegerToBoolean, UnaryInstruction)                                               \
    X(ConvertRealToInteger, UnaryInstruction)                                                  \
    X(ConvertRealToBoolean, UnaryInstruction)                                                  \
    X(ConvertBooleanToInteger, UnaryInstruction)                                               \
    X(ConvertBooleanToReal, UnaryInstruction)                                                  \
    MIVRA_VECTOR_CONVERSIONS(X, 2)                  /* 368 to 373 */                           \
    MIVRA_VECTOR_CONVERSIONS(X, 3)                  /* 374 to 379 */                           \
    MIVRA_VECTOR_CONVERSIONS(X, 4)                  /* 380 to 385 */                           \
    X(ConvertBoolean2ToBoolean, UnaryInstruction)   /* 386: 1 when every component is 1 */     \
    X(ConvertBoolean3ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean4ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean5ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean6ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean7ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean8ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean9ToBoolean, UnaryInstruction)                                              \
    X(ConvertBoolean10ToBoolean, UnaryInstruction)                                             \
    X(ConvertBoolean11ToBoolean, UnaryInstruction)                                             \
    X(ConvertBoolean12ToBoolean, UnaryInstruction)                                             \
    X(ConvertBoolean13ToBoolean, UnaryInstruction)                                             \
    X(ConvertBoolean14ToBoolean, UnaryInstruction)                                             \
    X(ConvertBoolean15ToBoolean, UnaryInstruction)                                             \
    X(ConvertBoolean16ToBoolean, UnaryInstruction)                                             \
    X(ConvertStringToStringRangeExtended, UnaryInstruction) /* 401 */                          \
    X(ConvertDowncast, ConversionInstruction)       /* null unless the object is the type */   \
    X(ConvertToAny, ConversionInstruction)                                                     \
    X(ConvertFromAny, ConversionInstruction)                                                   \
    X(AnyDynamicMemberGet, ConversionInstruction)   /* reserved, never emitted */              \
    X(AnyDynamicMemberSet, BareInstruction)         /* 406: reserved, never emitted */
